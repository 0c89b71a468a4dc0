#pragma once
// Rows handed from the thread that decodes them to one that takes them
// (the colours over white and the shrinking), so that the two overlap: a
// few rows in flight, in the order they were decoded, the taker woken for
// several at a time. Without a second
// thread the rows are taken as they are handed.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kaleido {

class RowRelay {
public:
    RowRelay(std::size_t rowBytes, std::function<void(const unsigned char* row)> take);
    // Rows handed and not yet taken are dropped.
    ~RowRelay();
    RowRelay(const RowRelay&) = delete;
    RowRelay& operator=(const RowRelay&) = delete;

    // The row to fill next, once the taker has room for it.
    unsigned char* slot();
    // The filled slot goes to the taker.
    void hand();
    // Once every row handed has been taken.
    void finish();

private:
    static constexpr std::uint64_t Slots = 16;
    // The taker is woken for this many rows at once, not for each.
    static constexpr std::uint64_t Batch = 8;
    void takeAll();

    std::size_t m_rowBytes;
    std::function<void(const unsigned char*)> m_take;
    std::vector<unsigned char> m_rows;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_handed = 0;
    std::uint64_t m_taken = 0;
    bool m_closing = false;
    bool m_dropping = false;
    std::thread m_taker;
};

} // namespace kaleido
