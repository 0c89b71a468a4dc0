/*
 * Passes rows through a circular buffer to a callback. The decoding side alternates slot and hand,
 * then calls finish; takeAll runs the callback on the second thread, or hand does so itself when
 * there is none. The difference between m_handed and m_taken is the number of rows in flight.
 */
#include "rowrelay.h"

#include "processors.h"

#include <system_error>

namespace kaleido {

RowRelay::RowRelay(std::size_t rowBytes, std::function<void(const unsigned char* row)> take)
    : m_rowBytes(rowBytes), m_take(std::move(take)), m_rows(Slots * rowBytes) {
    if (processorsOurs() < 2) {
        return;
    }
    try {
        m_taker = std::thread([this] { takeAll(); });
    } catch (const std::system_error&) {
        // The rows are taken as they come.
    }
}

RowRelay::~RowRelay() {
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_dropping = true;
    }
    m_changed.notify_all();
    if (m_taker.joinable()) {
        m_taker.join();
    }
}

unsigned char* RowRelay::slot() {
    std::unique_lock lock(m_mutex);
    // Sixteen rows in flight fill the buffer: row 16 would land on row 0's place, so it waits
    // until that one is taken.
    m_changed.wait(lock, [this] { return m_handed - m_taken < Slots; });
    return m_rows.data() + (m_handed % Slots) * m_rowBytes;
}

void RowRelay::hand() {
    if (!m_taker.joinable()) {
        m_take(m_rows.data() + (m_handed % Slots) * m_rowBytes);
        ++m_handed;
        ++m_taken;
        return;
    }
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        ++m_handed;
        wake = m_handed - m_taken >= Batch;
    }
    if (wake) {
        m_changed.notify_all();
    }
}

void RowRelay::finish() {
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_taker.joinable()) {
        m_taker.join();
    }
}

void RowRelay::takeAll() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_handed - m_taken >= Batch || m_closing; });
        // Closing alone still drains: with 3 rows left the wait ends early, the loop below takes
        // them, and the next round returns. Dropping returns at once.
        if (m_dropping || m_taken == m_handed) {
            return;
        }
        while (m_taken < m_handed && !m_dropping) {
            const unsigned char* row = m_rows.data() + (m_taken % Slots) * m_rowBytes;
            // Unlocked, so that further rows can be filled meanwhile. m_taken grows only after the
            // callback, which keeps slot from giving out a row still being read.
            lock.unlock();
            m_take(row);
            lock.lock();
            ++m_taken;
            m_changed.notify_all();
        }
    }
}

} // namespace kaleido
