#pragma once
// Ctrl+C and SIGTERM during a long run: while a StopOnSignal lives, either
// signal only raises a flag, which the run checks between frames so that it
// can throw away its unfinished file instead of leaving half of one.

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
