/*
 * Passes palette indices between threads through a ring of slots under one mutex: publish fills
 * frame k's slot and wakes the waiters, take sleeps until the slot carries k, then empties it.
 */
#include "indexhandover.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace kaleido {

IndexHandOver::IndexHandOver(const std::atomic<bool>& stop, int framesInFlight)
    : m_stop(stop), m_slots(static_cast<std::size_t>(std::max(1, framesInFlight) + 1)) {}

void IndexHandOver::publish(std::int32_t k, FrameIndices indices) noexcept {
    {
        std::lock_guard lock(m_mutex);
        Slot& slot = m_slots[static_cast<std::size_t>(k) % m_slots.size()];
        slot.frame = k;
        slot.indices = std::move(indices);
    }
    // The waiters share this one condition variable but wait for different frames, so notify_one
    // could wake the wrong one.
    m_published.notify_all();
}

FrameIndices IndexHandOver::take(std::int32_t k) {
    // A signal handler can only raise the flag, not wake a waiting thread.
    constexpr auto StopPoll = std::chrono::milliseconds(50);
    std::unique_lock lock(m_mutex);
    Slot& slot = m_slots[static_cast<std::size_t>(k) % m_slots.size()];
    // Tested before the stop flag, so indices already published are still handed out after a stop.
    while (slot.frame != k) {
        if (m_stop.load()) {
            return nullptr;
        }
        m_published.wait_for(lock, StopPoll);
    }
    slot.frame = -1;
    return std::exchange(slot.indices, nullptr);
}

} // namespace kaleido
