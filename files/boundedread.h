#pragma once
// A file read whole into memory, or a piece at a time, but never more of
// it than the caller can use: opened without waiting (a pipe without a
// writer, a terminal), its kind and size looked at first, then its first
// bytes judged before any more is read, and at most the limit plus one
// byte read in all. A stop request ends it within a fraction of a second
// at any of these steps.

#include <atomic>
#include <cstdint>
#include <memory>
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

struct OpenedFile;

// The same file a piece at a time, for a reader that decodes it as it
// comes and so never holds it whole: opened and its start judged as
// above when it is made, and never more than the limit read from it.
class BoundedStream {
public:
    BoundedStream(const std::string& path, const ReadLimits& limits,
                  const std::atomic<bool>* stop = nullptr);
    ~BoundedStream();
    BoundedStream(const BoundedStream&) = delete;
    BoundedStream& operator=(const BoundedStream&) = delete;

    // Read as long as it can be read on; else why not, from the opening on
    // or since a read() gave up (never Empty or WrongStart then).
    BoundedRead::Outcome outcome() const { return m_outcome; }
    int error() const { return m_error; }

    // The first bytes, as judged; read() hands them on first.
    std::span<const unsigned char> start() const { return m_start; }

    // Up to `size` bytes, waiting for them: how many, 0 at the end of the
    // file and after a failure, which outcome() then says.
    std::size_t read(unsigned char* out, std::size_t size);

private:
    std::unique_ptr<OpenedFile> m_file;
    const std::atomic<bool>* m_stop;
    std::vector<unsigned char> m_start; // the first bytes, judged and not yet handed on
    std::size_t m_startTaken = 0;
    std::int64_t m_left = 0; // what the limit still allows, and one byte more
    BoundedRead::Outcome m_outcome = BoundedRead::Outcome::Read;
    int m_error = 0;
};

} // namespace kaleido
