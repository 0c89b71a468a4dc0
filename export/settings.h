#pragma once
// What the window and the exporter ask to be made: one picture's settings
// and format (picturesettings.h), where it goes and, for a run of pictures
// of the turning animation, how many and how far apart, or the paper net
// of the rigid ring. Plain C++.

#include "picturesettings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kaleido {

inline constexpr std::int32_t MaxSurfaceSide = 16384;
inline constexpr std::int32_t MaxFrames = 100000;
inline constexpr std::int32_t MaxStep = 360;
inline constexpr std::int32_t MaxThreads = 256;

enum class NetPaper { A4, Letter };

struct ExportRequest {
    ExportSettings settings;
    std::string output; // "-" is standard output (JSON)
    OutputFormat format = OutputFormat::Json;
    bool help = false;
    bool version = false;
    std::int32_t frames = 1;
    bool framesGiven = false;         // with --frames, a '%' in the name numbers the files
    std::optional<std::int32_t> step; // ticks between pictures; absent: the format's default
    bool reverse = false;             // step as with "rückwärts drehen" ticked
    bool quiet = false;
    std::int32_t threads = 0; // 0: one per core
    bool net = false;         // the rigid ring's paper net instead of a picture
    NetPaper paper = NetPaper::A4;
    std::optional<double> hingeMm; // the net's hinge edge on paper; absent: the largest that fits
};

} // namespace kaleido
