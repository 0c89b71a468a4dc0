#include "options.h"

#include "exportfailure.h"
#include "filewriter.h"
#include "optiontable.h"
#include "rigidring.h"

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
    if (request.settings.rigid && !rigidRingSupports(request.settings.count)) {
        return failure("a rigid ring needs an even count from 6 to 22, got " +
                       std::to_string(request.settings.count));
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

} // namespace kaleido
