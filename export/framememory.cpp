#include "framememory.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace kaleido {
namespace {

// A 32-bit picture, plus room for its encoded copy (PNG or GIF, seldom more
// than the picture) and, for a GIF, the frame before it as indices.
constexpr std::int64_t PngBytesPerPixel = 8;
constexpr std::int64_t GifBytesPerPixel = 12;
// Text formats do not grow with the surface: a few hundred faces at most.
constexpr std::int64_t TextFrameBytes = 1 << 20;
constexpr int FramesPerThread = 2;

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
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.starts_with("MemAvailable:")) {
            std::istringstream fields(line.substr(13));
            std::int64_t kibibytes = 0;
            if (fields >> kibibytes) {
                return kibibytes * 1024;
            }
        }
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        return std::int64_t{pages} * pageSize;
    }
    // Nothing known: do not refuse on a guess.
    return std::numeric_limits<std::int64_t>::max();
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
