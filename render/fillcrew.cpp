#include "fillcrew.h"

#include "processors.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace kaleido {
namespace {

// How long a helper stays awake for the next run: the triangles of one
// frame come a few microseconds apart, frames 10 ms apart.
constexpr auto AwakeFor = std::chrono::microseconds(100);

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

int FillCrew::helpersForThisMachine() {
    return static_cast<int>(std::clamp(processorsOurs(), 1u, 4u)) - 1;
}

FillCrew::FillCrew(int helpers) {
    for (int i = 0; i < helpers; ++i) {
        try {
            m_helpers.emplace_back([this] { help(); });
        } catch (const std::system_error&) {
            break; // fewer helpers, the same work
        }
    }
}

FillCrew::~FillCrew() {
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
        m_round.fetch_add(1);
    }
    m_wake.notify_all();
    for (std::thread& helper : m_helpers) {
        helper.join();
    }
}

void FillCrew::takeParts() {
    for (std::int64_t part = m_next.fetch_add(1); part < m_parts; part = m_next.fetch_add(1)) {
        (*m_work)(part);
    }
}

void FillCrew::standBy() {
    if (m_helpers.empty()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_round.fetch_add(1);
    }
    m_wake.notify_all();
}

void FillCrew::run(std::int64_t parts, const std::function<void(std::int64_t)>& work) {
    if (m_helpers.empty() || parts <= 1) {
        for (std::int64_t part = 0; part < parts; ++part) {
            work(part);
        }
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_work = &work;
        m_parts = parts;
        m_next.store(0);
        m_open.store(true);
        m_round.fetch_add(1);
    }
    m_wake.notify_all();
    takeParts();
    // A helper that wakes after this sees the run closed and leaves it be;
    // one that came in time is waited for, so that none still reads this
    // run's work when the next begins.
    m_open.store(false);
    while (m_joined.load() > 0) {
        pause();
    }
}

void FillCrew::help() {
    std::uint64_t seen = 0;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + AwakeFor;
        while (m_round.load() == seen && std::chrono::steady_clock::now() < until) {
            for (int i = 0; i < 64 && m_round.load() == seen; ++i) {
                pause();
            }
        }
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_round.load() != seen; });
            seen = m_round.load();
            if (m_ending) {
                return;
            }
        }
        m_joined.fetch_add(1);
        if (m_open.load()) {
            takeParts();
        }
        m_joined.fetch_sub(1);
    }
}

} // namespace kaleido
