#pragma once
// A run of several pictures of the turning animation: one looping GIF, or
// one numbered file per picture. Frames are made in parallel and written in
// order as they come, so memory stays bounded however many are asked for.

#include "exportfailure.h"
#include "scenepictures.h"
#include "settings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace kaleido {

// A GIF shows each picture for `step` ticks of 10 ms, so that it turns at
// the window's speed, but never for less than browsers play at full speed.
inline constexpr int MinGifDelayCentiseconds = 2;
inline constexpr std::int32_t DefaultGifStep = 2;

int gifDelayCentiseconds(std::int32_t step);

struct TurnRunControl {
    explicit TurnRunControl(const std::atomic<bool>& stopFlag) : stop(stopFlag) {}

    const std::atomic<bool>& stop;
    // Called after each frame is written, with the count written so far.
    std::function<void(std::int32_t)> afterFrame;
    // Called once the frames are done with or given up on, before the file
    // of a GIF is finished: how many were written, and whether all of them.
    std::function<void(std::int32_t written, bool completed)> afterFrames;
    // Called once when fewer threads could be started than planned.
    std::function<void(int started, int wanted)> threadsShort;
    std::int64_t memoryAvailable = 0; // bytes; 0: what the system reports
};

// Writes the run that `request` asks for (a GIF, or --frames with another
// format); empty when all of it is written. A frame without memory comes
// back as a NoMemory failure rather than an exception. The faces carry
// `pictures` (made for the request's settings, shared by every frame) or,
// without them, the settings' own pictures, read once for the run.
std::optional<ExportFailure> runTurn(const ExportRequest& request, const TurnRunControl& control,
                                     const ScenePictures* pictures = nullptr);

} // namespace kaleido
