#pragma once
// Threads that share the parts of one piece of work with the thread that
// asks for it, for work that is large enough to pay for waking them: the
// rows of a large triangle. The caller takes parts too, so a crew of no
// helpers (a single core, or threads that could not be started) is the
// caller alone. Between runs the helpers wait a moment awake, since the
// next triangle of a frame follows within microseconds, and then sleep.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kaleido {

class FillCrew {
public:
    // Up to `helpers` threads beside the caller; fewer if not all start.
    explicit FillCrew(int helpers = helpersForThisMachine());
    ~FillCrew();
    FillCrew(const FillCrew&) = delete;
    FillCrew& operator=(const FillCrew&) = delete;

    // The threads that work on a run: the helpers and the caller.
    int size() const { return static_cast<int>(m_helpers.size()) + 1; }

    // Calls work(part) once for every part in 0 .. parts - 1, on the caller
    // and the helpers, and returns when every call has returned. work must
    // not throw, and only one thread may run the crew at a time.
    void run(std::int64_t parts, const std::function<void(std::int64_t)>& work);

    // Wakes the helpers ahead of the runs to come (a frame's first large
    // triangle), so that they are awake when it comes; they sleep again if
    // none does.
    void standBy();

    // The processors this process may run on less the caller's, at most
    // three: past four the memory, not the threads, limits a fill.
    static int helpersForThisMachine();

private:
    void help();
    void takeParts();

    std::vector<std::thread> m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<std::uint64_t> m_round{0}; // one more for every run, and for the end
    std::atomic<bool> m_open{false};       // a run's parts may be taken
    std::atomic<int> m_joined{0};          // helpers that may be taking them
    std::atomic<std::int64_t> m_next{0};   // the next part to take
    std::int64_t m_parts = 0;
    const std::function<void(std::int64_t)>* m_work = nullptr;
    bool m_ending = false;
};

} // namespace kaleido
