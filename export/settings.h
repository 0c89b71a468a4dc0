#pragma once
// What the window and the exporter ask to be made: one picture's settings
// and format (picturesettings.h), where it goes and, for a run of pictures
// of the turning animation, how many and how far apart. The command line's
// own flags stay in cli/ (options.h). Plain C++.

#include "formattable.h"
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
    std::int32_t frames = 1;
    std::optional<std::int32_t> step; // ticks between pictures; absent: the format's default
    bool reverse = false;             // step as with "rückwärts drehen" ticked
    std::int32_t threads = 0;         // 0: one per core
};

} // namespace kaleido
