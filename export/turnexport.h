#pragma once
// A run of several pictures of the turning animation: one looping GIF, or
// one numbered file per picture. Frames are made in parallel and written in
// order as they come, so memory stays bounded however many are asked for.

#include "options.h"
#include "progress.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <functional>
#include <iosfwd>

namespace kaleido {

// A GIF shows each picture for `step` ticks of 10 ms, so that it turns at
// the window's speed, but never for less than browsers play at full speed.
inline constexpr int MinGifDelayCentiseconds = 2;
inline constexpr std::int32_t DefaultGifStep = 2;

int gifDelayCentiseconds(std::int32_t step);

struct TurnRunControl {
    explicit TurnRunControl(const std::atomic<bool>& stopFlag) : stop(stopFlag) {}

    const std::atomic<bool>& stop;
    ProgressStyle progress = ProgressStyle::Silent;
    // The exit status of a stopped run.
    std::function<int()> stoppedStatus = [] { return ExitSignalBase + SIGINT; };
    // Called after each frame is written, with the count written so far.
    std::function<void(std::int32_t)> afterFrame;
    std::int64_t memoryAvailable = 0; // bytes; 0: what the system reports
};

// Writes the run that `request` asks for (a GIF, or --frames with another
// format). Errors go to `err`; returns the exit status.
int exportTurn(const ExportRequest& request, std::ostream& err, const TurnRunControl& control);

} // namespace kaleido
