#include "options.h"

#include "exportfailure.h"
#include "filewriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace kaleido {

namespace {

using Int = std::int32_t;

// Parses a whole number in [low, high]; on failure returns the message.
std::optional<std::string> parseWhole(std::string_view option, std::string_view text, Int low,
                                      Int high, Int& out) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            digits = {}; // "+-5" is not a number
        }
    }
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    const auto quoted = quoteArgument(text);
    if (digits.empty() || ptr != end || ec == std::errc::invalid_argument) {
        return std::string(option) + ": " + quoted + " is not a whole number";
    }
    if (ec == std::errc::result_out_of_range || value < low || value > high) {
        return std::string(option) + ": " + quoted + " is out of range (" + std::to_string(low) +
               " to " + std::to_string(high) + ")";
    }
    out = static_cast<Int>(value);
    return std::nullopt;
}

// Parses a positive, finite decimal number; on failure returns the message.
std::optional<std::string> parsePositive(std::string_view option, std::string_view text,
                                         double& out) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    double value = 0.0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    if (digits.empty() || ptr != end || ec != std::errc() || !std::isfinite(value) ||
        !(value > 0.0)) {
        return std::string(option) + ": " + quoteArgument(text) + " is not a positive number";
    }
    out = value;
    return std::nullopt;
}

std::optional<std::string> parseSize(std::string_view text, ExportSettings& s) {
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
    bool takesValue;
    Handler apply;
    std::string_view valueName; // for --help and the manual page
    std::string_view help;
};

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

// One row per option, in the order --help lists them.
const std::vector<OptionSpec>& optionTable() {
    static const std::vector<OptionSpec> table{
        {"--count", "", true, wholeNumber("--count", &ExportSettings::count), "N",
         "number of tetrahedra (12; counts outside 0..22 are clamped)"},
        {"--elevation", "", true, wholeNumber("--elevation", &ExportSettings::elevation), "DEG",
         "elevation angle of the view in degrees (60)"},
        {"--edge", "", true, wholeNumber("--edge", &ExportSettings::edge), "L",
         "edge length; a hinge edge is 2L long (120)"},
        {"--turn", "", true, wholeNumber("--turn", &ExportSettings::turn), "DEG",
         "turning angle in degrees (0); the first picture of a run"},
        {"--zoom", "", true, wholeNumber("--zoom", &ExportSettings::zoom), "K",
         "K clicks of \"Zoom in\" (negative: -K clicks of \"Zoom out\") (0)"},
        {"--scale", "", true,
         [](ExportRequest& r, std::string_view v) {
             double scale = 1.0;
             auto error = parsePositive("--scale", v, scale);
             r.settings.scale = scale;
             return error;
         },
         "S",
         "the zoom divisor itself, a positive decimal number, as the window's \"Bild "
         "speichern\" writes it; instead of --zoom"},
        {"--pixel-ratio", "", true,
         [](ExportRequest& r, std::string_view v) {
             return parsePositive("--pixel-ratio", v, r.settings.pixelRatio);
         },
         "R",
         "device pixels per pixel, a positive decimal number (1): --size is then in "
         "device pixels, and the picture keeps the size it has at ratio 1, as on a "
         "scaled screen"},
        {"--size", "", true,
         [](ExportRequest& r, std::string_view v) { return parseSize(v, r.settings); }, "WxH",
         "drawing surface in pixels, each 0 to 16384 (793x669)"},
        {"--frames", "", true,
         [](ExportRequest& r, std::string_view v) {
             r.framesGiven = true;
             return parseWhole("--frames", v, 1, MaxFrames, r.frames);
         },
         "N", "N pictures of the turning animation, 1 to 100000 (1)"},
        {"--step", "", true,
         [](ExportRequest& r, std::string_view v) {
             Int step = 1;
             auto error = parseWhole("--step", v, 1, MaxStep, step);
             r.step = step;
             return error;
         },
         "D", "animation ticks from one picture to the next, 1 to 360 (2 for .gif, otherwise 1)"},
        {"--reverse", "", false, flag(&ExportRequest::reverse), "",
         "turn as with \"rückwärts drehen\" ticked: up by one degree per tick, 360 wrapping "
         "to 1 (default: down, below 0 to 359)"},
        {"--quiet", "-q", false, flag(&ExportRequest::quiet), "", "no progress report"},
        {"--threads", "", true,
         [](ExportRequest& r, std::string_view v) {
             return parseWhole("--threads", v, 0, MaxThreads, r.threads);
         },
         "N", "render on N threads, 0 to 256 (0: one per core)"},
        {"--output", "-o", true,
         [](ExportRequest& r, std::string_view v) -> std::optional<std::string> {
             r.output = std::string(v);
             return std::nullopt;
         },
         "FILE", "where to write (required); - is standard output (JSON)"},
        {"--help", "-h", false, flag(&ExportRequest::help), "", "show this help and exit"},
        {"--version", "", false, flag(&ExportRequest::version), "", "show the version and exit"},
    };
    return table;
}

const OptionSpec* findOption(std::string_view name) {
    for (const OptionSpec& spec : optionTable()) {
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

namespace {

std::string unknownOption(std::string_view name) {
    return "unknown option " + quoteArgument(name) + " (see --help)";
}

std::string unexpectedArgument(std::string_view arg) {
    return "unexpected argument " + quoteArgument(arg) + " (see --help)";
}

} // namespace

ParseOutcome parseExportArguments(std::span<const std::string_view> args) {
    ExportRequest request;
    bool outputGiven = false;
    std::size_t i = 0;
    // "--name", "--name=value" and "--name value".
    const auto longOption = [&](std::string_view arg) -> std::optional<std::string> {
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const OptionSpec* spec = findOption(arg);
        if (spec == nullptr) {
            return unknownOption(arg);
        }
        std::string_view value;
        if (spec->takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return std::string(arg) + ": missing value";
            }
        } else if (inlineValue) {
            return std::string(arg) + ": takes no value";
        }
        outputGiven = outputGiven || spec->longName == "--output";
        return spec->apply(request, value);
    };
    // "-q", bundled flags "-qh", and a value attached ("-oring.png"), in the
    // next argument ("-o ring.png") or after flags ("-qo ring.png").
    const auto shortOptions = [&](std::string_view arg) -> std::optional<std::string> {
        for (std::size_t pos = 1; pos < arg.size(); ++pos) {
            const std::string name{'-', arg[pos]};
            const OptionSpec* spec = findOption(name);
            if (spec == nullptr) {
                return unknownOption(name);
            }
            outputGiven = outputGiven || spec->longName == "--output";
            if (!spec->takesValue) {
                if (auto error = spec->apply(request, {})) {
                    return error;
                }
                continue;
            }
            if (pos + 1 < arg.size()) {
                return spec->apply(request, arg.substr(pos + 1));
            }
            if (i + 1 < args.size()) {
                return spec->apply(request, args[++i]);
            }
            return name + ": missing value";
        }
        return std::nullopt;
    };
    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") { // the rest are file names, whatever they look like
            ++i;
            break;
        }
        std::optional<std::string> error;
        if (arg.starts_with("--")) {
            error = longOption(arg);
        } else if (arg.starts_with("-") && arg != "-") {
            error = shortOptions(arg);
        } else {
            error = unexpectedArgument(arg);
        }
        if (error) {
            return failure(*error);
        }
    }
    // After "--" one name may stand for -o, so that "-- -x.png" writes -x.png.
    if (i < args.size()) {
        if (outputGiven) {
            return failure("two output files: " + quoteArgument(request.output) + " and " +
                           quoteArgument(args[i]));
        }
        request.output = std::string(args[i]);
        outputGiven = true;
        if (i + 1 < args.size()) {
            return failure(unexpectedArgument(args[i + 1]));
        }
    }
    if (request.help || request.version) {
        return {request, {}};
    }
    if (!outputGiven || request.output.empty()) {
        return failure("no output file given (use -o FILE, or -o - for JSON on standard output)");
    }
    auto format = formatForPath(request.output);
    if (!format && isStreamTarget(request.output)) {
        format = OutputFormat::Json; // as on standard output: /dev/stdout, a FIFO
    }
    if (!format) {
        return failure("--output: " + quoteArgument(request.output) +
                       " has an unknown extension (use .png, .gif, .svg, .json or .obj)");
    }
    request.format = *format;
    const bool picture = request.format == OutputFormat::Png || request.format == OutputFormat::Gif;
    if (picture && (request.settings.width == 0 || request.settings.height == 0)) {
        return failure(
            "--size: a " + std::string(request.format == OutputFormat::Gif ? "GIF" : "PNG") +
            " needs a width and height of at least 1, got " +
            std::to_string(request.settings.width) + "x" + std::to_string(request.settings.height));
    }
    return {request, {}};
}

std::vector<OptionDoc> exportOptionDocs() {
    std::vector<OptionDoc> docs;
    for (const OptionSpec& spec : optionTable()) {
        docs.push_back({spec.longName, spec.shortName, spec.valueName, spec.help});
    }
    return docs;
}

std::span<const HelpSection> exportHelpSections() {
    static constexpr std::array<HelpSection, 6> sections{{
        {"DESCRIPTION",
         "Render the kaleidocycle to a file. The format follows FILE's extension:\n"
         ".png (the picture), .gif (the turn as a looping animation), .svg (the faces\n"
         "as polygons), .json (model and frame), .obj (the mesh). -o - writes the JSON\n"
         "to standard output.\n"
         "\n"
         "Every value is a whole number in the 32-bit signed range unless said otherwise."},
        {"COMMAND LINE",
         "Short options may be bundled (-qo ring.png) and take their value attached\n"
         "(-oring.png); a long option's value may follow an equals sign (--count=8).\n"
         "-- ends the options: one name after it is the output file, even one that\n"
         "begins with a dash (-- -x.png)."},
        {"NUMBERED FILES",
         "With --frames, a file name other than .gif holds the frame number, counted\n"
         "from 0, as %d or %0Nd (turn-%03d.png gives turn-000.png, turn-001.png, ...);\n"
         "%% stands for a percent sign. Each file is written whole or not at all."},
        {"ANIMATED GIF",
         "A .gif loops for ever and shows each picture for D centiseconds (at least 2),\n"
         "so the window's 100 degrees a second with the default step of 2; browsers\n"
         "slow down shorter delays. --frames 180 makes one full turn."},
        {"PROGRESS", "Progress goes to standard error: a bar as wide as the terminal, otherwise a\n"
                     "line every few seconds. Ctrl+C stops a run; no half-written file is left\n"
                     "behind."},
        {"EXIT STATUS",
         "Exit status: 0 on success, 1 if a file cannot be written or a picture does\n"
         "not fit in memory, 2 on bad usage, 128 + the signal's number if stopped\n"
         "(130 for Ctrl+C)."},
    }};
    return sections;
}

namespace {

// Characters, not bytes, so that "ü" takes one column.
std::size_t columns(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// "  -o, --output FILE" and "      --count N"
std::string optionLabel(const OptionDoc& doc) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
    // "literal" + std::string once inlined.
    std::string label = "  ";
    label += doc.shortName.empty() ? "    " : std::string(doc.shortName) + ", ";
    label += doc.longName;
    if (!doc.valueName.empty()) {
        label += ' ';
        label += doc.valueName;
    }
    return label;
}

constexpr std::size_t HelpWidth = 79;

void appendWrapped(std::string& out, std::string_view text, std::size_t indent) {
    std::size_t used = indent;
    bool first = true;
    while (!text.empty()) {
        const auto blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
        if (!first && used + 1 + columns(word) > HelpWidth) {
            out += '\n';
            out.append(indent, ' ');
            used = indent;
            first = true;
        }
        if (!first) {
            out += ' ';
            ++used;
        }
        out += word;
        used += columns(word);
        first = false;
    }
    out += '\n';
}

} // namespace

std::string exportUsage() {
    const auto sections = exportHelpSections();
    std::string out = "Usage: kaleidozyklus-export [OPTION]... -o FILE\n";
    out += std::string(sections[0].text) + "\n";
    const std::vector<OptionDoc> docs = exportOptionDocs();
    std::size_t labelWidth = 0;
    for (const OptionDoc& doc : docs) {
        labelWidth = std::max(labelWidth, optionLabel(doc).size());
    }
    for (const OptionDoc& doc : docs) {
        const std::string label = optionLabel(doc);
        out += label;
        out.append(labelWidth + 2 - label.size(), ' ');
        appendWrapped(out, doc.help, labelWidth + 2);
    }
    for (const HelpSection& section : sections.subspan(1)) {
        out += '\n';
        out += section.text;
        out += '\n';
    }
    return out;
}

} // namespace kaleido
