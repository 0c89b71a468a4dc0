/*
 * Turns the words of a command line into an ExportRequest or a single error message.
 * parseExportArguments walks the words once, finds each option in optionTable and lets the entry's
 * handler store the value; whole numbers are checked in parseWhole. What depends on several
 * options, such as the output name, the format and the surface size, is checked after the loop, so
 * options may come in any order. The first error ends the parsing, and a repeated option's later
 * value replaces the earlier one.
 */
#include "options.h"

#include "filewriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <functional>
#include <limits>

namespace kaleido {

std::string quoteArgument(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // be escaped as if below 0x20. As it is, UTF-8 text passes unchanged, while an escape byte
        // 0x1B becomes \x1b.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

namespace {

using Int = std::int32_t;

// Parses a whole number in [low, high]; on failure returns the message.
std::optional<std::string> parseWhole(std::string_view option, std::string_view text, Int low,
                                      Int high, Int& out) {
    std::string_view digits = text;
    // from_chars accepts a minus but no plus, so a leading plus is removed by hand. The minus
    // check then keeps "+-5" from being read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            digits = {}; // "+-5" is not a number
        }
    }
    // Wider than the result, so that 3000000000 is read in full and reported as out of range.
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    const auto quoted = quoteArgument(text);
    // A number too large even for 64 bits still has all its digits consumed, so it passes this
    // test and gets the range message below; with a letter behind it, it is not a whole number.
    if (digits.empty() || ptr != end || ec == std::errc::invalid_argument) {
        return std::string(option) + ": " + quoted + " is not a whole number";
    }
    if (ec == std::errc::result_out_of_range || value < low || value > high) {
        return std::string(option) + ": " + quoted + " is out of range (" + std::to_string(low) +
               " to " + std::to_string(high) + ")";
    }
    // Written only on success, so `out` keeps its earlier value after an error. The cast loses
    // nothing, since both bounds are Int.
    out = static_cast<Int>(value);
    return std::nullopt;
}

std::optional<std::string> parseSize(std::string_view text, ExportSettings& s) {
    // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because the
    // height would be "600x2". Zero passes here, since whether it is allowed depends on the
    // format, which parseExportArguments knows only at the end.
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return "--size: expected WIDTHxHEIGHT, got " + quoteArgument(text);
    }
    if (auto error = parseWhole("--size width", text.substr(0, x), 0, MaxSurfaceSide, s.width)) {
        return error;
    }
    return parseWhole("--size height", text.substr(x + 1), 0, MaxSurfaceSide, s.height);
}

using Handler = std::function<std::optional<std::string>(ExportRequest&, std::string_view)>;

struct OptionSpec {
    std::string_view longName;
    std::string_view shortName; // empty when there is none
    // Tells the parser whether to consume the next word; a flag's handler is called with an empty
    // value.
    bool takesValue;
    Handler apply;
};

// Makes a handler for a settings field that takes the full 32-bit range. The handler keeps `name`
// as a view, so pass a string literal or other text that outlives the table.
Handler wholeNumber(std::string_view name, Int ExportSettings::*field) {
    return [name, field](ExportRequest& r, std::string_view v) {
        constexpr Int low = std::numeric_limits<Int>::min();
        constexpr Int high = std::numeric_limits<Int>::max();
        return parseWhole(name, v, low, high, r.settings.*field);
    };
}

Handler flag(bool ExportRequest::*field) {
    return [field](ExportRequest& r, std::string_view) -> std::optional<std::string> {
        r.*field = true;
        return std::nullopt;
    };
}

// Built on the first call and kept, so findOption may return pointers into it. Keep the array size
// equal to the number of entries: a larger size would leave a blank entry, whose empty name
// matches an empty argument and whose empty handler throws when called.
const std::array<OptionSpec, 14>& optionTable() {
    static const std::array<OptionSpec, 14> table{{
        {"--count", "", true, wholeNumber("--count", &ExportSettings::count)},
        {"--elevation", "", true, wholeNumber("--elevation", &ExportSettings::elevation)},
        {"--edge", "", true, wholeNumber("--edge", &ExportSettings::edge)},
        {"--turn", "", true, wholeNumber("--turn", &ExportSettings::turn)},
        {"--zoom", "", true, wholeNumber("--zoom", &ExportSettings::zoom)},
        {"--size", "", true,
         [](ExportRequest& r, std::string_view v) { return parseSize(v, r.settings); }},
        {"--frames", "", true,
         [](ExportRequest& r, std::string_view v) {
             // Kept apart from the number, so that `--frames 1` can be told from no --frames at
             // all.
             r.framesGiven = true;
             return parseWhole("--frames", v, 1, MaxFrames, r.frames);
         }},
        {"--step", "", true,
         [](ExportRequest& r, std::string_view v) {
             // Goes through a local because parseWhole writes to a plain Int, not an optional.
             // After an error r.step holds 1, but the request is then dropped.
             Int step = 1;
             auto error = parseWhole("--step", v, 1, MaxStep, step);
             r.step = step;
             return error;
         }},
        {"--reverse", "", false, flag(&ExportRequest::reverse)},
        {"--quiet", "-q", false, flag(&ExportRequest::quiet)},
        {"--threads", "", true,
         [](ExportRequest& r, std::string_view v) {
             return parseWhole("--threads", v, 0, MaxThreads, r.threads);
         }},
        {"--output", "-o", true,
         [](ExportRequest& r, std::string_view v) -> std::optional<std::string> {
             r.output = std::string(v);
             return std::nullopt;
         }},
        {"--help", "-h", false,
         [](ExportRequest& r, std::string_view) -> std::optional<std::string> {
             r.help = true;
             return std::nullopt;
         }},
        {"--version", "", false,
         [](ExportRequest& r, std::string_view) -> std::optional<std::string> {
             r.version = true;
             return std::nullopt;
         }},
    }};
    return table;
}

// Names must match in full: "--out" is not taken for --output, nor "-ofile" for -o with a value.
const OptionSpec* findOption(std::string_view name) {
    for (const OptionSpec& spec : optionTable()) {
        // Without the test for an empty short name, an empty argument would match the first entry
        // that has none, --count.
        if (name == spec.longName || (!spec.shortName.empty() && name == spec.shortName)) {
            return &spec;
        }
    }
    return nullptr;
}

ParseOutcome failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

} // namespace

std::optional<OutputFormat> formatForPath(std::string_view path) {
    if (path == "-") {
        return OutputFormat::Json;
    }
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a directory: in "out.d/turn" the dot is at 3 and the
    // slash at 5, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string ext(path.substr(dot + 1));
    // Lowered in a copy, so "turn.PNG" is found as "png". The unsigned char parameter matters,
    // because tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::pair<std::string_view, OutputFormat>, 5> formats{{
        {"png", OutputFormat::Png},
        {"gif", OutputFormat::Gif},
        {"svg", OutputFormat::Svg},
        {"json", OutputFormat::Json},
        {"obj", OutputFormat::Obj},
    }};
    for (const auto& [name, format] : formats) {
        if (ext == name) {
            return format;
        }
    }
    return std::nullopt;
}

ParseOutcome parseExportArguments(std::span<const std::string_view> args) {
    ExportRequest request;
    bool outputGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            // Cuts at the first '=', so "--output=a=b.png" names the file "a=b.png". Short options
            // are not split, and "-o=x" ends up as an unknown option.
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const OptionSpec* spec = findOption(arg);
        if (spec == nullptr) {
            // A lone "-" is customarily a file name, so it is reported as an unexpected argument.
            return failure(arg.starts_with("-") && arg != "-"
                               ? "unknown option " + quoteArgument(arg) + " (see --help)"
                               : "unexpected argument " + quoteArgument(arg) + " (see --help)");
        }
        std::string_view value;
        if (spec->takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Takes the next word whatever it looks like, which is what lets "--turn -30"
                // work; it also means "-o -q" names a file "-q". Advancing i keeps the loop from
                // reading the value as an option.
                value = args[++i];
            } else {
                return failure(std::string(arg) + ": missing value");
            }
        } else if (inlineValue) {
            return failure(std::string(arg) + ": takes no value");
        }
        if (auto error = spec->apply(request, value)) {
            return failure(*error);
        }
        // Compares the entry's long name, so -o counts as well.
        outputGiven = outputGiven || spec->longName == "--output";
    }
    // Comes before the output checks, so that --help works alone, but after the loop, so that
    // "--help --bogus" is still an error.
    if (request.help || request.version) {
        return {request, {}};
    }
    // The second test catches `--output=` and an empty word after -o, which the loop accepts as
    // values.
    if (!outputGiven || request.output.empty()) {
        return failure("no output file given (use -o FILE, or -o - for JSON on standard output)");
    }
    auto format = formatForPath(request.output);
    // Asked only when the extension decides nothing: a FIFO named out.svg still gets SVG.
    if (!format && isStreamTarget(request.output)) {
        format = OutputFormat::Json; // as on standard output: /dev/stdout, a FIFO
    }
    if (!format) {
        return failure("--output: " + quoteArgument(request.output) +
                       " has an unknown extension (use .png, .gif, .svg, .json or .obj)");
    }
    request.format = *format;
    // Only the pixel formats need a surface with an area; SVG, JSON and OBJ accept a size of 0x0.
    const bool picture = request.format == OutputFormat::Png || request.format == OutputFormat::Gif;
    if (picture && (request.settings.width == 0 || request.settings.height == 0)) {
        return failure(
            "--size: a " + std::string(request.format == OutputFormat::Gif ? "GIF" : "PNG") +
            " needs a width and height of at least 1, got " +
            std::to_string(request.settings.width) + "x" + std::to_string(request.settings.height));
    }
    return {request, {}};
}

// The defaults and limits in this text are written out by hand, so a change to ExportSettings,
// MaxSurfaceSide, MaxFrames, MaxStep or MaxThreads has to be repeated here.
std::string exportUsage() {
    return R"(Usage: kaleidozyklus-export [OPTION]... -o FILE
Render the kaleidocycle to a file. The format follows FILE's extension:
.png (the picture), .gif (the turn as a looping animation), .svg (the faces
as polygons), .json (model and frame), .obj (the mesh). -o - writes the JSON
to standard output.

Every value is a whole number in the 32-bit signed range unless said otherwise.
  --count N        number of tetrahedra (12; counts outside 0..22 are clamped)
  --elevation DEG  elevation angle of the view in degrees (60)
  --edge L         edge length; a hinge edge is 2L long (120)
  --turn DEG       turning angle in degrees (0); the first picture of a run
  --zoom K         K clicks of "Zoom in" (negative: -K clicks of "Zoom out") (0)
  --size WxH       drawing surface in pixels, each 0 to 16384 (793x669)
  --frames N       N pictures of the turning animation, 1 to 100000 (1)
  --step D         animation ticks from one picture to the next, 1 to 360
                   (2 for .gif, otherwise 1)
  --reverse        turn as with "rückwärts drehen" ticked: up by one degree per
                   tick, 360 wrapping to 1 (default: down, below 0 to 359)
  -q, --quiet      no progress report
  --threads N      render on N threads, 0 to 256 (0: one per core)
  -o, --output FILE  where to write (required)
  -h, --help       show this help and exit
      --version    show the version and exit

With --frames, a file name other than .gif holds the frame number, counted
from 0, as %d or %0Nd (turn-%03d.png gives turn-000.png, turn-001.png, ...);
%% stands for a percent sign. Each file is written whole or not at all.

A .gif loops for ever and shows each picture for D centiseconds (at least 2),
so the window's 100 degrees a second with the default step of 2; browsers
slow down shorter delays. --frames 180 makes one full turn.

Progress goes to standard error: a bar on a terminal, otherwise a line every
few seconds. Ctrl+C stops a run; no half-written file is left behind.

Exit status: 0 on success, 1 if a file cannot be written or a picture does
not fit in memory, 2 on bad usage, 128 + the signal's number if stopped
(130 for Ctrl+C).
)";
}

} // namespace kaleido
