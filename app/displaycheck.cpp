/*
 * Walks the platforms the toolkit would try, in their order, and probes the socket of each display
 * server it knows. missingDisplay takes the list from the arguments, else the environment, else a
 * default; platformList splits it, and missingX11 or missingWayland turns one name into a reason
 * or into nothing. Nothing means that the platform passes, and the first one to pass ends the
 * walk. The environment is read only through the function handed in, and no state is kept between
 * calls.
 */
#include "displaycheck.h"

#include "windowoptions.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace kaleido {

#ifdef _WIN32

std::optional<std::string> missingDisplay(std::span<const std::string>, const Environment&) {
    return std::nullopt;
}

#else

namespace {

// Unset and empty become the same empty string here. Where a variable counts as soon as it is set,
// the callers test the pointer from `environment` themselves.
std::string variable(const Environment& environment, const char* name) {
    const char* value = environment(name);
    return value == nullptr ? std::string() : std::string(value);
}

// A local stream socket that accepts a connection; `abstractName` uses
// Linux's abstract namespace, where X servers listen as well.
bool socketAnswers(const std::string& path, bool abstractName = false) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstractName ? 1 : 0;
    // A path needs a closing zero byte, an abstract name a leading one; both come from the zeroed
    // address. With Linux's 108 bytes a path may have 107 characters and an abstract name 106.
    if (path.size() + offset >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // The length includes the closing zero of a path but not of an abstract name: there each
    // counted byte belongs to the name, so one more zero would address a different socket.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               path.size() + (abstractName ? 0 : 1));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

// "[host]:N[.S]": a local display is tried on its socket; a display on
// another host, or in a form we do not know, is left to the toolkit.
std::optional<std::string> missingX11(const std::string& display) {
    if (display.empty()) {
        return "DISPLAY is not set";
    }
    // The last colon separates the number, so a host with colons of its own stays whole.
    const auto colon = display.rfind(':');
    const std::string host = colon == std::string::npos ? display : display.substr(0, colon);
    if (colon == std::string::npos || !(host.empty() || host == "unix")) {
        return std::nullopt;
    }
    // ":0.1" gives "0.1" and then "0": the screen after the dot plays no part in the socket's
    // name. Without a dot, find returns npos and the whole text is kept.
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return "DISPLAY '" + display + "' is not a display name";
    }
    const std::string socket = "/tmp/.X11-unix/X" + number;
    if (socketAnswers(socket) || socketAnswers(socket, true)) {
        return std::nullopt;
    }
    return "no X server answers on DISPLAY '" + display + "'";
}

std::optional<std::string> missingWayland(const Environment& environment) {
    if (environment("WAYLAND_SOCKET") != nullptr) {
        return std::nullopt; // handed over ready-made
    }
    std::string name = variable(environment, "WAYLAND_DISPLAY");
    if (name.empty()) {
        name = "wayland-0";
    }
    // A name that starts with a slash is used as it is and needs no XDG_RUNTIME_DIR. Otherwise
    // "/run/user/1000" and "wayland-0" give "/run/user/1000/wayland-0".
    if (!name.starts_with('/')) {
        const std::string runtime = variable(environment, "XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return "XDG_RUNTIME_DIR is not set, so there is no Wayland display";
        }
        name = runtime + "/" + name;
    }
    if (socketAnswers(name)) {
        return std::nullopt;
    }
    return "no Wayland compositor answers on '" + name + "'";
}

std::vector<std::string> platformList(const std::string& spec) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // `end` is at most the size, so the last pass moves `start` beyond it and the loop stops.
    // "wayland;xcb" has 11 characters: the entries end at 7 and 11, and `start` goes 0, 8, 12.
    while (start <= spec.size()) {
        const auto end = std::min(spec.find(';', start), spec.size());
        std::string entry = spec.substr(start, end - start);
        entry = entry.substr(0, entry.find(':')); // "xcb:option" names xcb
        if (!entry.empty()) {
            names.push_back(entry);
        }
        start = end + 1;
    }
    return names;
}

} // namespace

std::optional<std::string> missingDisplay(std::span<const std::string> args,
                                          const Environment& environment) {
    std::string spec = toolkitOptionValue(args, "platform");
    if (spec.empty()) {
        spec = variable(environment, "QT_QPA_PLATFORM");
    }
    if (spec.empty()) {
        const bool waylandSession = environment("WAYLAND_DISPLAY") != nullptr ||
                                    variable(environment, "XDG_SESSION_TYPE") == "wayland";
        spec = waylandSession ? "wayland;xcb" : "xcb";
    }
    // The first platform's reason is the one to give: it was the one wanted.
    std::optional<std::string> firstReason;
    // A list without a single name, as from ";", skips the loop and returns no reason, so the
    // check passes.
    for (const std::string& platform : platformList(spec)) {
        std::optional<std::string> reason;
        if (platform == "xcb") {
            std::string display = toolkitOptionValue(args, "display");
            reason = missingX11(display.empty() ? variable(environment, "DISPLAY") : display);
        } else if (platform.starts_with("wayland")) {
            reason = missingWayland(environment);
        } // other platforms need no display server, or one we cannot judge
        if (!reason) {
            return std::nullopt;
        }
        if (!firstReason) {
            firstReason = std::move(reason);
        }
    }
    return firstReason;
}

#endif

} // namespace kaleido
