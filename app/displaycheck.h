#pragma once
// Whether the toolkit will find a display, decided before it starts: a
// toolkit that finds none aborts the process. Follows the toolkit's choice
// of platform: -platform NAME, else QT_QPA_PLATFORM, else X11 and, in a
// Wayland session, Wayland. Platforms without a display server (offscreen,
// minimal, ...) always pass. Plain C++ and POSIX; on Windows the desktop
// is always there and the check always passes.

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kaleido {

using Environment = std::function<const char*(const char* name)>; // null when unset

// Empty when a display answers or none is needed; otherwise why not, as a
// short clause ("DISPLAY is not set").
std::optional<std::string> missingDisplay(std::span<const std::string> args,
                                          const Environment& environment);

} // namespace kaleido
