#include "framememory.h"

#ifdef _WIN32
#include "windows_api.h"
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

namespace kaleido {
namespace {

constexpr int FramesPerThread = 2;
// glibc's thread stack when the stack limit is unlimited, and the address
// space a thread's own malloc arena reserves at once (64-bit glibc).
constexpr std::int64_t DefaultStackBytes = std::int64_t{8} << 20;
constexpr std::int64_t ArenaBytes = std::int64_t{64} << 20;

#ifdef _WIN32

// The stack reserve the MinGW linker writes into a program by default.
constexpr std::int64_t DefaultWindowsStackBytes = std::int64_t{2} << 20;

// What the system can give without swapping, and what the process may still
// commit (the page file included), whichever is less.
std::int64_t windowsAvailableBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status) == 0) {
        return std::numeric_limits<std::int64_t>::max(); // do not refuse on a guess
    }
    const DWORDLONG available =
        std::min({status.ullAvailPhys, status.ullAvailPageFile, status.ullAvailVirtual});
    return static_cast<std::int64_t>(
        std::min<DWORDLONG>(available, std::numeric_limits<std::int64_t>::max()));
}

// The stack a new thread reserves: the program's own figure, set when it
// was linked (2 MiB unless told otherwise). Windows has no malloc arenas.
std::int64_t windowsStackBytes() {
    const auto* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    if (image == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return DefaultWindowsStackBytes;
    }
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.SizeOfStackReserve == 0) {
        return DefaultWindowsStackBytes;
    }
    return static_cast<std::int64_t>(nt->OptionalHeader.SizeOfStackReserve);
}

#else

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

#endif

} // namespace

#ifdef _WIN32

std::int64_t availableMemoryBytes() {
    return windowsAvailableBytes();
}

std::int64_t threadReservationBytes() {
    return windowsStackBytes();
}

#else

std::int64_t availableMemoryBytes() {
    return std::min({systemAvailableBytes(), limitLeft(RLIMIT_AS, "VmSize:"),
                     limitLeft(RLIMIT_DATA, "VmData:")});
}

std::int64_t threadReservationBytes() {
    const std::int64_t stack = softLimit(RLIMIT_STACK);
    const bool spaceLimited = softLimit(RLIMIT_AS) >= 0;
    return (stack >= 0 ? stack : DefaultStackBytes) + (spaceLimited ? ArenaBytes : 0);
}

#endif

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
