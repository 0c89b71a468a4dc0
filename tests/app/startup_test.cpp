// The window program's start before the toolkit: which arguments are the
// toolkit's, and whether a display will answer.
#include "displaycheck.h"
#include "windowoptions.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kaleido {
namespace {

using Args = std::vector<std::string>;

// An option that takes a value removes the next argument with it, so "offscreen" goes along with
// "-platform", while "-reverse" goes alone. "-style" may also carry its value after an equals
// sign. A "--" ends the search and everything from there on is kept, and "-display" at the very
// end is dropped without a value.
TEST(WindowCommandLine, LeavesTheToolkitsOptionsToTheToolkit) {
    const struct {
        Args args;
        Args ours;
    } cases[] = {
        {{"k", "-platform", "offscreen", "--help"}, {"k", "--help"}},
        {{"k", "--platform", "offscreen", "-v"}, {"k", "-v"}},
        {{"k", "-style=Fusion", "-style", "Windows", "--bogus"}, {"k", "--bogus"}},
        {{"k", "-reverse", "-nograb"}, {"k"}},
        {{"k", "-platform=offscreen"}, {"k", "-platform=offscreen"}}, // the toolkit reads no '='
        {{"k", "-reverse=1"}, {"k", "-reverse=1"}},
        {{"k", "--", "-style", "x"}, {"k", "--", "-style", "x"}},
        {{"k", "-display"}, {"k"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(withoutToolkitOptions(c.args), c.ours);
    }
    // When the option is repeated, the last one counts, with one dash or two.
    EXPECT_EQ(
        toolkitOptionValue(Args{"k", "-platform", "xcb", "--platform", "offscreen"}, "platform"),
        "offscreen");
    // Here "-platform" is the value of "-style" and not an option, so no platform is found.
    EXPECT_EQ(toolkitOptionValue(Args{"k", "-style", "-platform"}, "platform"), "");
}

// A platform counts as chosen when the variable is not empty or when "-platform" is followed by a
// value, even an empty one. The addition goes right after the program name: placed at the end, it
// would be swallowed as the value of a dangling "-platform". An empty list has no program name and
// stays empty.
TEST(WindowCommandLine, StartsTheWindowsToolkitWithDirectWriteUnlessAPlatformIsChosen) {
    const Args directWrite{"k", "-platform", std::string(DirectWritePlatform), "-style", "Fusion"};
    const struct {
        Args args;
        const char* platformVariable;
        Args toolkit;
    } cases[] = {
        {{"k", "-style", "Fusion"}, nullptr, directWrite},
        {{"k", "-style", "Fusion"}, "", directWrite}, // the toolkit ignores it empty
        {{"k", "-style", "Fusion"}, "offscreen", {"k", "-style", "Fusion"}},
        {{"k"}, "windows", {"k"}},
        {{"k", "-platform", "windows"}, nullptr, {"k", "-platform", "windows"}},
        {{"k", "--platform", "offscreen"}, "", {"k", "--platform", "offscreen"}},
        {{"k", "-platform", ""}, nullptr, {"k", "-platform", ""}},
        // Without a value it chooses nothing: the toolkit ignores it.
        {{"k", "-platform"},
         nullptr,
         {"k", "-platform", std::string(DirectWritePlatform), "-platform"}},
        {{}, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) +
                     " QT_QPA_PLATFORM=" + (c.platformVariable ? c.platformVariable : "(unset)"));
        EXPECT_EQ(withDirectWritePlatform(c.args, c.platformVariable), c.toolkit);
    }
}

#ifdef _WIN32
// No display server to look for: whatever the environment of another
// system says, the window starts.
TEST(DisplayCheck, AlwaysPassesOnWindows) {
    for (const Args& args :
         {Args{"k"}, Args{"k", "-platform", "xcb"}, Args{"k", "-display", ":9"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_FALSE(missingDisplay(args, [](const char*) -> const char* { return nullptr; }));
    }
}
#else
// A listening socket in a folder of its own, as a compositor would make.
class ListeningSocket {
public:
    ListeningSocket() {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // made.
        char pattern[] = "/tmp/kaleido-display-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        path_ = folder_ + "/wayland-test";
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the field is copied into a zeroed structure, so the path always ends
        // in a zero.
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        // Binding creates the socket file and listening lets a client connect although nobody
        // accepts, which is all a probe needs. A failure is only recorded, as a fatal assertion
        // cannot be used in a constructor.
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0) {
            ADD_FAILURE() << "cannot listen on " << path_;
        }
    }
    ~ListeningSocket() {
        ::close(fd_);
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    // A copy would close the same descriptor and remove the same folder a second time.
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::string path_;
    int fd_ = -1;
};

// Arguments win over the environment: "-platform xcb" beats an offscreen QT_QPA_PLATFORM, and
// "-display" beats DISPLAY. A platform list passes if it offers offscreen, and options after a
// colon are not part of the name, so "xcb:nograb" still needs an X server.
TEST(DisplayCheck, FollowsThePlatformTheToolkitWouldPick) {
    // Has to live through all the cases, since the socket disappears with it.
    const ListeningSocket compositor;
    using Env = std::map<std::string, std::string>;
    // The compositor is found by joining the two variables to a path, so either one alone does not
    // lead to this socket.
    const Env wayland{{"XDG_RUNTIME_DIR", compositor.folder()},
                      {"WAYLAND_DISPLAY", "wayland-test"}};
    const struct {
        Args args;
        Env env;
        const char* reason; // empty: a display answers or none is needed
    } cases[] = {
        {{"k"}, {}, "DISPLAY is not set"},
        {{"k"}, {{"QT_QPA_PLATFORM", "offscreen"}}, ""},
        {{"k", "-platform", "offscreen"}, {}, ""},
        {{"k", "-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, "DISPLAY is not set"},
        {{"k"}, {{"DISPLAY", ":9999"}}, "no X server answers on DISPLAY ':9999'"},
        {{"k", "-display", ":9999.0"}, {{"DISPLAY", "elsewhere:0"}}, "no X server answers"},
        {{"k"}, {{"DISPLAY", "elsewhere:0"}}, ""}, // left to the toolkit
        {{"k"}, {{"DISPLAY", "nonsense"}}, ""},
        {{"k"}, {{"DISPLAY", ":x"}}, "is not a display name"},
        {{"k"}, wayland, ""},
        {{"k"}, {{"WAYLAND_DISPLAY", "wayland-test"}}, "XDG_RUNTIME_DIR is not set"},
        {{"k"},
         {{"XDG_RUNTIME_DIR", compositor.folder()}, {"XDG_SESSION_TYPE", "wayland"}},
         "no Wayland compositor answers"}, // no wayland-0 there, and no X either
        {{"k"}, {{"QT_QPA_PLATFORM", "wayland;offscreen"}}, ""},
        {{"k"}, {{"QT_QPA_PLATFORM", "xcb:nograb;wayland"}}, "DISPLAY is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.env));
        // Answers from the case's own map instead of the real environment, so the result does not
        // depend on the machine. An absent name gives null, as getenv does, and the returned
        // pointers stay valid because the map outlives the call.
        const auto reason = missingDisplay(c.args, [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        // The reason is read only if the check fails, and then there is one to read. Otherwise the
        // expected text need only be a part of the message.
        if (*c.reason == '\0') {
            EXPECT_FALSE(reason) << *reason;
        } else {
            ASSERT_TRUE(reason);
            EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
        }
    }
}

#endif

} // namespace
} // namespace kaleido
