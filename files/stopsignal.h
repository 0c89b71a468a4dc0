#pragma once
// Ctrl+C, SIGTERM and SIGHUP during a run: while a StopOnSignal lives, each
// only raises a flag, which the run checks between frames and inside the
// encoding of one, so that it can throw away its unfinished file instead of
// leaving half of one. On Windows the console's Ctrl+C, Ctrl+Break and
// closing are the stop requests, told as SIGINT, SIGBREAK and SIGTERM.

#include <atomic>

namespace kaleido {

class StopOnSignal {
public:
    StopOnSignal();  // installs the handlers and lowers the flag
    ~StopOnSignal(); // puts the previous handlers back
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

    const std::atomic<bool>& flag() const;
    int signalNumber() const; // the signal that raised the flag, or 0
};

} // namespace kaleido
