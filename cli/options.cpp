/*
 * Turns the command line into one checked request or a single error message. parseExportArguments
 * first walks the arguments: each option is looked up in the option table, and its handler writes
 * into the request. Then it judges the request as a whole, since the ring, the output format,
 * --net and other options depend on one another and may come in any order. The set of given long
 * names, filled during the walk, lets these later checks tell an option that was typed from one
 * left at its default. The first mistake found ends the parse.
 */
#include "options.h"

#include "exportfailure.h"
#include "filewriter.h"
#include "optiontable.h"
#include "papernet.h"
#include "ringmodel.h"

#include <array>
#include <set>
#include <span>
#include <string>
#include <utility>

namespace kaleido {
namespace {

ParseOutcome failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

std::string unknownOption(std::string_view name) {
    return "unknown option " + quoteArgument(name) + " (see --help)";
}

// Serves both a stray name among the options and a second name after "--".
std::string unexpectedArgument(std::string_view arg) {
    return "unexpected argument " + quoteArgument(arg) + " (see --help)";
}

// Options of a picture or a run of pictures, which a paper net has no use for.
constexpr std::array<std::string_view, 8> PictureOnlyOptions{
    "--zoom", "--scale", "--pixel-ratio", "--size", "--frames", "--step", "--reverse", "--threads"};
constexpr std::array<std::string_view, 1> NetOnlyOptions{"--paper"};
// Options of the paper net and the printed ring alike, and of the print alone.
constexpr std::array<std::string_view, 1> SizedOptions{"--hinge-mm"};
constexpr std::array<std::string_view, 1> PrintOnlyOptions{"--clearance-mm"};
// What a print of rigid links has no use for beyond the picture's options.
constexpr std::array<std::string_view, 5> NotForPrint{"--net", "--paper", "--picture",
                                                      "--elevation", "--edge"};

// An unknown format counts as no print; the test for a value must come first, before the
// dereference.
bool printFormat(std::optional<OutputFormat> format) {
    return format && formatFacts(*format).kind == FormatKind::Print;
}

// The options that choose a ring that folds: "--rigid or --ring moebius".
std::string foldingOptions() {
    std::string text;
    for (const RingFacts& ring : ringTable()) {
        if (ring.rigidLinks) {
            // Drops the first character of the table's text, which therefore must not be empty:
            // substr(1) of an empty view throws.
            text += (text.empty() ? "" : " or ") + std::string(ring.options.substr(1));
        }
    }
    return text;
}

// What is wrong with a request for the paper net, or with options of the
// net without one.
std::optional<std::string> netMistake(const ExportOptions& request,
                                      const std::set<std::string_view>& given) {
    // Without --net the only possible mistake is an option that a picture cannot use. A print
    // without --net does not get here, because parseExportArguments handles it earlier; that is
    // why --hinge-mm and --clearance-mm can be refused outright.
    if (!request.net) {
        for (const std::string_view name : NetOnlyOptions) {
            if (given.contains(name)) {
                return std::string(name) + " is an option of --net";
            }
        }
        for (const std::string_view name : SizedOptions) {
            if (given.contains(name)) {
                return std::string(name) + " is an option of --net and of a .3mf or .stl print";
            }
        }
        for (const std::string_view name : PrintOnlyOptions) {
            if (given.contains(name)) {
                return std::string(name) +
                       " is an option of a .3mf or .stl print (not of a picture)";
            }
        }
        return std::nullopt;
    }
    for (const std::string_view name : PrintOnlyOptions) {
        if (given.contains(name)) {
            return std::string(name) + " is an option of a .3mf or .stl print, not of --net";
        }
    }
    // The lower limit holds for the net alone; printMistake has no such check. The message quotes
    // the text as typed rather than the parsed number.
    if (request.hingeMm && *request.hingeMm < MinHingeMm) {
        return "--hinge-mm: " + quoteArgument(request.hingeMmText) +
               " is too small; the smallest hinge is " + std::to_string(MinHingeMm) + " mm";
    }
    if (!ringFacts(request.settings.ring).rigidLinks) {
        return "--net: a paper net folds from a ring of rigid links; add " + foldingOptions();
    }
    for (const std::string_view name : PictureOnlyOptions) {
        if (given.contains(name)) {
            return "--net makes one paper net; " + std::string(name) + " does not apply to it";
        }
    }
    if (request.settings.edge == 0) {
        return std::string("--net: an edge length of 0 leaves no ring to fold");
    }
    return std::nullopt;
}

// What is wrong with a request for a .3mf or .stl print.
std::optional<std::string> printMistake(const ExportOptions& request,
                                        const std::set<std::string_view>& given) {
    if (!ringFacts(request.settings.ring).rigidLinks) {
        return "--output: " + quoteArgument(request.output) +
               ": the classic ring's tetrahedra change shape as it turns, so it cannot be "
               "printed; use --ring rigid or --ring moebius";
    }
    // The two arrays have different sizes and so different types; as spans they fit into one list
    // and share the loop.
    for (const auto& names : {std::span<const std::string_view>(PictureOnlyOptions),
                              std::span<const std::string_view>(NotForPrint)}) {
        for (const std::string_view name : names) {
            if (given.contains(name)) {
                return "a .3mf or .stl print holds the ring's links; " + std::string(name) +
                       " does not apply to it";
            }
        }
    }
    return std::nullopt;
}

// The extensions of the formats `which` picks, ".a, .b or .c", the net's
// first (as the paper net is named: its PDF, its SVG, its JSON).
template <typename Which> std::string extensionList(Which which) {
    std::vector<std::string_view> names;
    // Two passes over the table, the net-only formats first and then the others, each pass in the
    // table's order.
    for (const bool netOnly : {true, false}) {
        for (const FormatFacts& facts : formatTable()) {
            if (which(facts) && (facts.kind == FormatKind::NetOnly) == netOnly) {
                names.push_back(facts.extension);
            }
        }
    }
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) {
            // With three names, k = 1 puts ", " and k = 2, the last, puts " or ", giving ".a, .b
            // or .c"; a single name gets neither.
            text += k + 1 == names.size() ? " or " : ", ";
        }
        text += "." + std::string(names[k]);
    }
    return text;
}

} // namespace

ParseOutcome parseExportArguments(std::span<const std::string_view> args) {
    ExportOptions request;
    bool outputGiven = false;
    // The views are of the option table's own names, so "-o" is recorded as "--output" and the
    // checks need to know one spelling only.
    std::set<std::string_view> given; // long names
    // Shared with both lambdas: one that takes its value from the next argument moves the index
    // on, so that the main loop does not read the value as an option.
    std::size_t i = 0;
    // "--name", "--name=value" and "--name value".
    const auto longOption = [&](std::string_view arg) -> std::optional<std::string> {
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=', so --output=a=b.png names the file a=b.png. An empty value
        // after '=' still counts as given and is left to the handler.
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
                // The next argument is taken whatever it looks like, which lets --turn -90 work;
                // by the same rule, --output --net writes to a file called --net.
                value = args[++i];
            } else {
                return std::string(arg) + ": missing value";
            }
        } else if (inlineValue) {
            return std::string(arg) + ": takes no value";
        }
        outputGiven = outputGiven || spec->longName == "--output";
        given.insert(spec->longName);
        return spec->apply(request, value);
    };
    // "-q", bundled flags "-qh", and a value attached ("-oring.png"), in the
    // next argument ("-o ring.png") or after flags ("-qo ring.png").
    const auto shortOptions = [&](std::string_view arg) -> std::optional<std::string> {
        // Position 0 is the dash. For "-qo ring.png" position 1 applies the flag q and goes on,
        // position 2 finds o with nothing behind it and takes the next argument. An option with a
        // value always ends the bundle.
        for (std::size_t pos = 1; pos < arg.size(); ++pos) {
            const std::string name{'-', arg[pos]};
            const OptionSpec* spec = findOption(name);
            if (spec == nullptr) {
                return unknownOption(name);
            }
            outputGiven = outputGiven || spec->longName == "--output";
            given.insert(spec->longName);
            if (!spec->takesValue) {
                if (auto error = spec->apply(request, {})) {
                    return error;
                }
                continue;
            }
            if (pos + 1 < arg.size()) {
                // All that follows the letter is the value, an equals sign included: -o=ring.png
                // names the file "=ring.png".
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
            // A lone "-" is no option here. It reaches the exporter as a file name only as the
            // value of --output or after "--".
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
        // When the loop ran to its end without "--", i equals the number of arguments and this
        // block is skipped, as it is when "--" came last.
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
    // Comes before the checks of the whole request, so that --help works without an output file. A
    // mistake in the arguments themselves, before or after --help, has already been reported by
    // then.
    if (request.help || request.version) {
        return {request, {}};
    }
    request.turnGiven = given.contains("--turn");
    // An empty name, as from --output=, is as good as none.
    if (!outputGiven || request.output.empty()) {
        return failure("no output file given (use -o FILE, or -o - for JSON on standard output)");
    }
    // --rigid has written settings.ring and --ring only ringOption, so a clash shows in whichever
    // order they came. --rigid --ring rigid agrees and passes; --rigid --ring moebius does not.
    if (request.ringOption) {
        if (given.contains("--rigid") && request.settings.ring != *request.ringOption) {
            return failure("--rigid and --ring " +
                           std::string(ringFacts(*request.ringOption).option) +
                           " name two rings; give one");
        }
        request.settings.ring = *request.ringOption;
    }
    // The limits belong to the ring, so this has to wait until the ring is settled above.
    if (!ringSupports(request.settings.ring, request.settings.count)) {
        const RingFacts& ring = ringFacts(request.settings.ring);
        return failure("a " + std::string(ring.title) + " ring needs " + countWords(ring.counts) +
                       ", got " + std::to_string(request.settings.count));
    }
    auto format = formatForPath(request.output);
    if (!format && isStreamTarget(request.output)) {
        format = OutputFormat::Json; // as on standard output: /dev/stdout, a FIFO
    }
    // Has to come before netMistake, which would refuse --hinge-mm and --clearance-mm when --net
    // is absent, although a print takes both.
    if (printFormat(format) && !request.net) {
        if (auto mistake = printMistake(request, given)) {
            return failure(*mistake);
        }
        request.format = *format;
        return {request, {}};
    }
    // Called with and without --net. It runs ahead of the checks on the extension, so a misplaced
    // option is reported before an unknown file type.
    if (auto mistake = netMistake(request, given)) {
        return failure(*mistake);
    }
    if (request.net) {
        if (!format || formatFacts(*format).net == nullptr) {
            return failure("--net: " + quoteArgument(request.output) + " is not a " +
                           extensionList([](const FormatFacts& f) { return f.net != nullptr; }) +
                           " file");
        }
        request.format = *format;
        return {request, {}};
    }
    // From here on a picture or model is wanted. The format may still be empty, hence the test
    // before the dereference; the unknown extension is reported next.
    if (format && formatFacts(*format).kind == FormatKind::NetOnly) {
        return failure("--output: " + quoteArgument(request.output) + ": a " +
                       std::string(formatFacts(*format).title) +
                       " holds a paper net (add --net with " + foldingOptions() + ")");
    }
    if (!format) {
        return failure(
            "--output: " + quoteArgument(request.output) + " has an unknown extension (use " +
            extensionList([](const FormatFacts& f) { return f.kind != FormatKind::NetOnly; }) +
            ")");
    }
    request.format = *format;
    const FormatFacts& facts = formatFacts(request.format);
    // --size accepts 0 while it is parsed, because the format may not be known yet; only a format
    // made of pixels turns it down.
    if (facts.pixels && (request.settings.width == 0 || request.settings.height == 0)) {
        return failure("--size: a " + std::string(facts.title) +
                       " needs a width and height of at least 1, got " +
                       std::to_string(request.settings.width) + "x" +
                       std::to_string(request.settings.height));
    }
    return {request, {}};
}

} // namespace kaleido
