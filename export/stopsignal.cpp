#include "stopsignal.h"

#include <csignal>

namespace kaleido {
namespace {

// A signal handler can reach nothing but these; lock-free atomics are safe there.
std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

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
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

StopOnSignal::~StopOnSignal() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

const std::atomic<bool>& StopOnSignal::flag() const {
    return stopRequested;
}

int StopOnSignal::signalNumber() const {
    return stopSignal.load();
}

} // namespace kaleido
