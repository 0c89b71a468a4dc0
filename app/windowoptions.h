#pragma once
// The window program's command line as tables: its own options, and the
// toolkit's options that it passes on untouched. The parser, --help and the
// manual page all read these, so they cannot disagree. Plain C++.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

inline constexpr std::string_view WindowProgram = "kaleidozyklus";
inline constexpr std::string_view WindowSummary = "Computes and draws a kaleidocycle and turns it.";

struct WindowOption {
    std::string_view shortName; // one letter, or empty
    std::string_view longName;
    std::string_view help;
};

std::span<const WindowOption> windowOptions();

// Read by the toolkit itself, with one dash or two; `valueName` is empty for
// a flag. The toolkit takes "-style=NAME" but not "-platform=NAME".
struct ToolkitOption {
    std::string_view name;
    std::string_view valueName;
    bool valueAfterEquals;
    std::string_view help;
};

std::span<const ToolkitOption> toolkitOptions();

// The arguments (the program name first) without the toolkit's options and
// their values: what is left is ours to parse.
std::vector<std::string> withoutToolkitOptions(std::span<const std::string> args);

// The value of a toolkit option, the last one given if several; empty when
// absent.
std::string toolkitOptionValue(std::span<const std::string> args, std::string_view name);

// The platform the Windows program starts the toolkit with when the user
// names none: under Wine the default GDI font engine leaves the line edits'
// text undrawn, DirectWrite draws it.
inline constexpr std::string_view DirectWritePlatform = "windows:fontengine=directwrite";

// The arguments to start the toolkit with: `args` with "-platform
// DirectWritePlatform" after the program name, unless the arguments name a
// platform or `platformVariable` (QT_QPA_PLATFORM, null when unset) does.
std::vector<std::string> withDirectWritePlatform(std::span<const std::string> args,
                                                 const char* platformVariable);

} // namespace kaleido
