/*
 * Sorts a command line into what the toolkit reads and what is left for the program's own parser.
 * One matcher compares a single argument with the toolkit table; one walk drops the matches,
 * another looks up a value. Both walks step over a detached value together with its option and
 * stop at "--", and they have to agree on this, or a value would be taken for an argument of its
 * own.
 */
#include "windowoptions.h"

#include <array>
#include <optional>

namespace kaleido {
namespace {

constexpr std::array<WindowOption, 2> WindowOptions{{
    {"h", "help", "Show this help and exit."},
    {"v", "version", "Show the version and exit."},
}};

// The toolkit's own options (the widget set's and the platform's); those
// without a help text are accepted but rarely wanted.
constexpr std::array<ToolkitOption, 19> ToolkitOptions{{
    {"platform", "NAME", false, "Use the platform NAME (xcb, wayland, offscreen, ...)."},
    {"platformpluginpath", "PATH", false, ""},
    {"platformtheme", "NAME", false, ""},
    {"plugin", "NAME", false, ""},
    {"style", "NAME", true, "Draw the controls in the style NAME (Fusion, Windows, ...)."},
    {"stylesheet", "FILE", true, ""},
    {"display", "DISPLAY", false, "Open the X display DISPLAY instead of $DISPLAY."},
    {"geometry", "GEOMETRY", false, ""},
    {"qwindowgeometry", "GEOMETRY", false, ""},
    {"title", "TITLE", false, ""},
    {"qwindowtitle", "TITLE", false, ""},
    {"icon", "FILE", false, ""},
    {"qwindowicon", "FILE", false, ""},
    {"name", "NAME", false, ""},
    {"session", "ID", false, ""},
    {"reverse", "", false, "Lay the window out from right to left."},
    {"widgetcount", "", false, ""},
    {"nograb", "", false, ""},
    {"dograb", "", false, ""},
}};

// "-style=Fusion", "--style Fusion": the option's row and whether its value
// is attached.
struct ToolkitMatch {
    // Points into ToolkitOptions; null means that the argument is not the toolkit's, and
    // attachedValue then says nothing.
    const ToolkitOption* option = nullptr;
    bool attachedValue = false;
};

ToolkitMatch matchToolkitOption(std::string_view arg) {
    if (!arg.starts_with('-')) {
        return {};
    }
    // One dash or two go, so "--style=Fusion" becomes "style=Fusion": eq is 5 and the name
    // "style".
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const auto eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    for (const ToolkitOption& option : ToolkitOptions) {
        // With "=" the row must allow it: "-platform=xcb" matches nothing and so stays among the
        // program's own arguments.
        if (option.name == name && (eq == std::string_view::npos || option.valueAfterEquals)) {
            return {&option, eq != std::string_view::npos};
        }
    }
    return {};
}

// The value of the last toolkit option `name`; nullopt when none has one.
std::optional<std::string> lastToolkitValue(std::span<const std::string> args,
                                            std::string_view name) {
    std::optional<std::string> value;
    // Starts at 1 because the program name is no option, even if it begins with a dash.
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        const ToolkitMatch match = matchToolkitOption(args[i]);
        if (match.option == nullptr || match.option->valueName.empty()) {
            continue;
        }
        std::string found;
        if (match.attachedValue) {
            // Cuts at the first "=", so "-stylesheet=a=b" yields "a=b".
            found = args[i].substr(args[i].find('=') + 1);
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like: in "-title -platform xcb" the title
            // is "-platform", and no platform is found.
            found = args[++i];
        } else {
            // An option at the very end without its value counts as not given; an earlier value
            // stands.
            continue;
        }
        // Compared only after the value has been consumed, since other options' values must be
        // stepped over too.
        if (match.option->name == name) {
            value = std::move(found);
        }
    }
    return value;
}

} // namespace

std::span<const WindowOption> windowOptions() {
    return WindowOptions;
}

std::span<const ToolkitOption> toolkitOptions() {
    return ToolkitOptions;
}

std::vector<std::string> withoutToolkitOptions(std::span<const std::string> args) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i == 0) {
            kept.push_back(args[i]);
            continue;
        }
        if (args[i] == "--") { // the rest is not the toolkit's
            // The "--" itself is kept, so the next parser still sees where the options end.
            kept.insert(kept.end(), args.begin() + std::ptrdiff_t(i), args.end());
            break;
        }
        const ToolkitMatch match = matchToolkitOption(args[i]);
        if (match.option == nullptr) {
            kept.push_back(args[i]);
        } else if (!match.option->valueName.empty() && !match.attachedValue) {
            ++i; // its value
        }
    }
    return kept;
}

std::string toolkitOptionValue(std::span<const std::string> args, std::string_view name) {
    // Absent and given-but-empty look alike here; withDirectWritePlatform needs the difference and
    // so asks lastToolkitValue itself.
    return lastToolkitValue(args, name).value_or(std::string());
}

std::vector<std::string> withDirectWritePlatform(std::span<const std::string> args,
                                                 const char* platformVariable) {
    std::vector<std::string> result(args.begin(), args.end());
    // The toolkit ignores an empty QT_QPA_PLATFORM, but takes "-platform ''".
    const bool chosen = (platformVariable != nullptr && *platformVariable != '\0') ||
                        lastToolkitValue(args, "platform").has_value();
    // An empty list has no program name to insert after, and begin() + 1 would lie past its end.
    if (!chosen && !result.empty()) {
        result.insert(result.begin() + 1, {"-platform", std::string(DirectWritePlatform)});
    }
    return result;
}

} // namespace kaleido
