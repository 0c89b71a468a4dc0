#pragma once
// A file read whole into memory, but never more of it than the caller can
// use: opened without waiting (a pipe without a writer, a terminal), its
// kind and size looked at first, then its first bytes judged before any
// more is read, and at most the limit plus one byte read in all. A stop
// request ends it within a fraction of a second at any of these steps.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kaleido {

struct ReadLimits {
    std::int64_t maxBytes = 0;
    // How many first bytes `acceptsStart` is shown (fewer when the file is
    // shorter); when it says no, nothing more is read.
    std::size_t startBytes = 0;
    bool (*acceptsStart)(std::span<const unsigned char> start) = nullptr;
};

struct BoundedRead {
    enum class Outcome {
        Read,       // `bytes` holds the whole file
        Unreadable, // `error` is the system's error number
        NotAFile,   // a directory, a socket or another thing that holds no bytes to read
        Empty,      // nothing to read, a pipe without a writer too
        WrongStart, // its first bytes were refused
        TooLarge,   // over maxBytes
        Stopped,    // by the stop flag
        NoMemory,
    };
    Outcome outcome = Outcome::Unreadable;
    std::vector<unsigned char> bytes;
    int error = 0;
};

// `path` as the system gave it: bytes on POSIX systems, UTF-8 on Windows,
// where only plain files are read (its devices and pipes cannot be waited
// for with a stop in mind).
BoundedRead readBounded(const std::string& path, const ReadLimits& limits,
                        const std::atomic<bool>* stop = nullptr);

} // namespace kaleido
