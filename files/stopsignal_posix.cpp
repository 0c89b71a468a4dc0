#include "stopsignal.h"

#include <array>
#include <csignal>

namespace kaleido {
namespace {

// A signal handler can reach nothing but these; lock-free atomics are safe there.
std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// A closed terminal (SIGHUP) is a stop request like Ctrl+C and SIGTERM.
constexpr std::array<int, 3> StopSignals{SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, StopSignals.size()> previousActions{};

void raiseStopFlag(int signal) {
    stopSignal.store(signal);
    stopRequested.store(true);
}

} // namespace

StopOnSignal::StopOnSignal() {
    stopRequested.store(false);
    stopSignal.store(0);
    struct sigaction action {};
    action.sa_handler = raiseStopFlag;
    // Writes in progress carry on; the run stops at the next frame.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < StopSignals.size(); ++i) {
        sigaction(StopSignals[i], &action, &previousActions[i]);
        // Started with nohup: a closed terminal must not stop the run.
        if (StopSignals[i] == SIGHUP && previousActions[i].sa_handler == SIG_IGN) {
            sigaction(SIGHUP, &previousActions[i], nullptr);
        }
    }
}

StopOnSignal::~StopOnSignal() {
    for (std::size_t i = 0; i < StopSignals.size(); ++i) {
        sigaction(StopSignals[i], &previousActions[i], nullptr);
    }
}

const std::atomic<bool>& StopOnSignal::flag() const {
    return stopRequested;
}

int StopOnSignal::signalNumber() const {
    return stopSignal.load();
}

} // namespace kaleido
