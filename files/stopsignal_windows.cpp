// Stop requests on Windows: the console's Ctrl+C, Ctrl+Break and its
// window closing, and the C library's signals (raise), all raise the one
// flag with the number of the signal that means the same elsewhere, so the
// exit status says the same: 130 for Ctrl+C, 149 for Ctrl+Break, 143 for a
// closed console or an ending session.

#include "stopsignal.h"

#include "windows_api.h"

#include <array>
#include <csignal>

namespace kaleido {
namespace {

// A handler can reach nothing but these; lock-free atomics are safe there.
std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

constexpr std::array<int, 3> StopSignals{SIGINT, SIGBREAK, SIGTERM};
std::array<void (*)(int), StopSignals.size()> previousHandlers{};

void raiseStopFlag(int signal) {
    stopSignal.store(signal);
    stopRequested.store(true);
}

void onSignal(int signal) {
    // The C library here puts the default back before it calls a handler.
    std::signal(signal, onSignal);
    raiseStopFlag(signal);
}

int signalForConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        return SIGTERM;
    default:
        return 0;
    }
}

// Called on a thread the system starts for the event.
BOOL WINAPI onConsoleEvent(DWORD event) {
    const int signal = signalForConsoleEvent(event);
    if (signal == 0) {
        return FALSE;
    }
    raiseStopFlag(signal);
    if (signal == SIGTERM) {
        // The system ends the process as soon as this returns, or after a
        // few seconds whatever it does. Waiting gives the run that time to
        // throw its unfinished file away; its own exit ends the wait.
        Sleep(INFINITE);
    }
    return TRUE;
}

} // namespace

StopOnSignal::StopOnSignal() {
    stopRequested.store(false);
    stopSignal.store(0);
    for (std::size_t i = 0; i < StopSignals.size(); ++i) {
        const auto previous = std::signal(StopSignals[i], onSignal);
        previousHandlers[i] = previous == SIG_ERR ? SIG_DFL : previous;
    }
    // After the C library's own console handler, so this one is asked first.
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopOnSignal::~StopOnSignal() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    for (std::size_t i = 0; i < StopSignals.size(); ++i) {
        std::signal(StopSignals[i], previousHandlers[i]);
    }
}

const std::atomic<bool>& StopOnSignal::flag() const {
    return stopRequested;
}

int StopOnSignal::signalNumber() const {
    return stopSignal.load();
}

} // namespace kaleido
