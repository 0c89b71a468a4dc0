#include "framememory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

namespace kaleido {
namespace {

// A 32-bit picture, plus room for its encoded copy (PNG or GIF, seldom more
// than the picture) and, for a GIF, the frame before it as indices.
constexpr std::int64_t PngBytesPerPixel = 8;
constexpr std::int64_t GifBytesPerPixel = 12;
// Text formats do not grow with the surface: a few hundred faces at most.
constexpr std::int64_t TextFrameBytes = 1 << 20;
constexpr int FramesPerThread = 2;
// glibc's thread stack when the stack limit is unlimited, and the address
// space a thread's own malloc arena reserves at once (64-bit glibc).
constexpr std::int64_t DefaultStackBytes = std::int64_t{8} << 20;
constexpr std::int64_t ArenaBytes = std::int64_t{64} << 20;

// A "Key:   1234 kB" figure of a /proc file, in bytes; -1 when missing.
std::int64_t procFigureBytes(const char* file, std::string_view key) {
    std::ifstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with(key)) {
            std::istringstream fields(line.substr(key.size()));
            std::int64_t kibibytes = 0;
            if (fields >> kibibytes) {
                return kibibytes * 1024;
            }
        }
    }
    return -1;
}

// The soft limit of a resource, or -1 when there is none.
std::int64_t softLimit(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return -1;
    }
    return static_cast<std::int64_t>(
        std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<std::int64_t>::max()));
}

// What a resource limit leaves of it beyond what the process uses already.
std::int64_t limitLeft(int resource, std::string_view usedKey) {
    const std::int64_t cap = softLimit(resource);
    if (cap < 0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    const std::int64_t used = procFigureBytes("/proc/self/status", usedKey);
    return std::max<std::int64_t>(0, cap - std::max<std::int64_t>(0, used));
}

std::int64_t systemAvailableBytes() {
    if (const std::int64_t available = procFigureBytes("/proc/meminfo", "MemAvailable:");
        available >= 0) {
        return available;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        return std::int64_t{pages} * pageSize;
    }
    // Nothing known: do not refuse on a guess.
    return std::numeric_limits<std::int64_t>::max();
}

} // namespace

std::int64_t bytesPerFrame(OutputFormat format, std::int32_t width, std::int32_t height) {
    const std::int64_t pixels = std::int64_t{width} * std::int64_t{height};
    switch (format) {
    case OutputFormat::Png:
        return pixels * PngBytesPerPixel;
    case OutputFormat::Gif:
        return pixels * GifBytesPerPixel;
    case OutputFormat::Svg:
    case OutputFormat::Json:
    case OutputFormat::Obj:
        break;
    }
    return TextFrameBytes;
}

std::int64_t availableMemoryBytes() {
    return std::min({systemAvailableBytes(), limitLeft(RLIMIT_AS, "VmSize:"),
                     limitLeft(RLIMIT_DATA, "VmData:")});
}

std::int64_t threadReservationBytes() {
    const std::int64_t stack = softLimit(RLIMIT_STACK);
    const bool spaceLimited = softLimit(RLIMIT_AS) >= 0;
    return (stack >= 0 ? stack : DefaultStackBytes) + (spaceLimited ? ArenaBytes : 0);
}

int threadsWithin(std::int64_t perFrame, std::int64_t available, std::int64_t stack, int wanted) {
    const std::int64_t perThread = stack + perFrame * FramesPerThread;
    const std::int64_t fitting = perThread > 0 ? available / 2 / perThread : wanted;
    return static_cast<int>(std::clamp<std::int64_t>(fitting, 1, std::max(1, wanted)));
}

int framesInFlight(std::int64_t perFrame, std::int64_t available, int threads) {
    if (perFrame > available) {
        return 0;
    }
    const std::int64_t wanted = std::int64_t{std::max(1, threads)} * FramesPerThread;
    const std::int64_t fitting = perFrame > 0 ? available / 2 / perFrame : wanted;
    return static_cast<int>(std::clamp<std::int64_t>(fitting, 1, wanted));
}

} // namespace kaleido
