#pragma once
// The exporter's command line: a table of options, parsed into a request or
// into one clear error. Plain C++, so it can be tested and fuzzed alone.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

// The window's start picture at its design size.
struct ExportSettings {
    std::int32_t count = 12;
    std::int32_t elevation = 60;
    std::int32_t edge = 120;
    std::int32_t turn = 0;
    std::int32_t zoom = 0; // clicks of "Zoom in"; negative for "Zoom out"
    std::int32_t width = 793;
    std::int32_t height = 669;
    // The zoom divisor itself, as the window holds it after any clicks;
    // when given it takes the place of `zoom`.
    std::optional<double> scale;
    // Device pixels per pixel of the window: width and height are then
    // device pixels, and the projection divides by scale / pixelRatio.
    double pixelRatio = 1.0;
};

inline constexpr std::int32_t MaxSurfaceSide = 16384;

enum class OutputFormat { Png, Svg, Json, Obj, Gif };

inline constexpr std::int32_t MaxFrames = 100000;
inline constexpr std::int32_t MaxStep = 360;
inline constexpr std::int32_t MaxThreads = 256;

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
};

// A run stopped by a signal exits with 128 + its number: 130 for Ctrl+C.
enum ExitStatus : int { ExitOk = 0, ExitWriteFailed = 1, ExitUsage = 2, ExitSignalBase = 128 };

struct ParseOutcome {
    std::optional<ExportRequest> request; // empty on error
    std::string error;                    // one line, without the program name
};

// Parses the arguments after the program name.
ParseOutcome parseExportArguments(std::span<const std::string_view> args);

// The format a file name asks for, by its extension (case-insensitive).
std::optional<OutputFormat> formatForPath(std::string_view path);

// The extensions formatForPath knows, in lower case.
std::vector<std::string_view> outputExtensions();

std::string exportUsage();

// The options as --help and the manual page show them, in the table's order.
struct OptionDoc {
    std::string_view longName;
    std::string_view shortName; // empty when there is none
    std::string_view valueName; // empty for a flag
    std::string_view help;
};

std::vector<OptionDoc> exportOptionDocs();

// The text around the option list: the description first, then sections
// with a title each. Lines are wrapped for a terminal.
struct HelpSection {
    std::string_view title;
    std::string_view text;
};

std::span<const HelpSection> exportHelpSections();

// A piece of the command line quoted for a message, control bytes escaped,
// so that the message stays on one line whatever was typed.
std::string quoteArgument(std::string_view text);

} // namespace kaleido
