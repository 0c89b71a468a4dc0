#pragma once
// Makes the frames of a run on several threads and hands them over one by
// one, in frame order, on the calling thread. Frames are independent, so any
// thread can make any of them; at most `window` finished or unfinished
// frames exist at a time, which bounds the memory however long the run.
// An exception thrown while a frame is made (no memory for it) reaches the
// caller when that frame's turn comes; a thread that cannot be started only
// leaves fewer to share the work, down to the calling thread alone.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace kaleido {

enum class RunOutcome { Completed, Stopped, Failed };

// produce(k) runs on a worker thread and must touch only its own data.
// consume(k, result) runs on the calling thread for k = 0, 1, ... in order;
// it returns false to end the run (Failed). Setting `stop` ends it too
// (Stopped): nothing more is consumed after the flag is seen.
// `threadsShort(started, wanted)` is called once if fewer threads could be
// started than asked for.
template <class Result>
RunOutcome runInOrder(std::int32_t count, int threads, int window,
                      const std::function<Result(std::int32_t)>& produce,
                      const std::function<bool(std::int32_t, Result&)>& consume,
                      const std::atomic<bool>& stop,
                      const std::function<void(int, int)>& threadsShort = {}) {
    struct Made {
        std::optional<Result> result;
        std::exception_ptr failure;
    };
    // A signal handler can only set the flag, not wake a waiting thread.
    constexpr auto StopPoll = std::chrono::milliseconds(50);
    std::mutex mutex;
    std::condition_variable finished; // a frame is ready for the consumer
    std::condition_variable room;     // the window has moved on
    std::map<std::int32_t, Made> ready;
    std::int32_t nextToStart = 0;
    std::int32_t nextToConsume = 0;
    bool ending = false;

    const auto work = [&] {
        for (;;) {
            std::int32_t k = 0;
            {
                std::unique_lock lock(mutex);
                room.wait(lock, [&] {
                    return ending || nextToStart >= count || nextToStart < nextToConsume + window;
                });
                if (ending || nextToStart >= count) {
                    return;
                }
                k = nextToStart++;
            }
            if (stop.load()) {
                return;
            }
            Made made;
            try {
                made.result.emplace(produce(k));
            } catch (...) {
                made.failure = std::current_exception();
            }
            {
                std::lock_guard lock(mutex);
                ready.emplace(k, std::move(made));
            }
            finished.notify_one();
        }
    };
    const int wanted = std::max(1, threads);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(wanted));
    for (int i = 0; i < wanted; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the system has no more threads to give
        }
    }
    if (static_cast<int>(workers.size()) < wanted && threadsShort) {
        threadsShort(static_cast<int>(workers.size()), wanted);
    }

    RunOutcome outcome = RunOutcome::Completed;
    std::exception_ptr failure;
    if (workers.empty()) {
        for (; nextToConsume < count; ++nextToConsume) {
            if (stop.load()) {
                return RunOutcome::Stopped;
            }
            Result result = produce(nextToConsume);
            if (!consume(nextToConsume, result)) {
                return RunOutcome::Failed;
            }
        }
        return outcome;
    }
    while (nextToConsume < count) {
        std::unique_lock lock(mutex);
        finished.wait_for(lock, StopPoll,
                          [&] { return stop.load() || ready.contains(nextToConsume); });
        if (stop.load()) {
            outcome = RunOutcome::Stopped;
            break;
        }
        const auto found = ready.find(nextToConsume);
        if (found == ready.end()) {
            continue;
        }
        Made made = std::move(found->second);
        ready.erase(found);
        lock.unlock();
        if (made.failure) {
            failure = made.failure;
            outcome = RunOutcome::Failed;
            break;
        }
        bool ok = false;
        try {
            ok = consume(nextToConsume, *made.result);
        } catch (...) {
            failure = std::current_exception(); // after the workers are joined
        }
        lock.lock();
        ++nextToConsume;
        lock.unlock();
        room.notify_all();
        if (!ok) {
            outcome = RunOutcome::Failed;
            break;
        }
    }
    {
        std::lock_guard lock(mutex);
        ending = true;
    }
    room.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return outcome;
}

} // namespace kaleido
