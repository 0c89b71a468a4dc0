// Bounded reading on a POSIX system: a descriptor that never blocks, and
// poll with a short timeout wherever the data is not there yet, so that
// the stop flag is looked at a few times a second.

#include "boundedread.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace kaleido {
namespace {

using Outcome = BoundedRead::Outcome;

constexpr int StopCheckMilliseconds = 100;
constexpr std::size_t PieceBytes = std::size_t{1} << 20;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool raised(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load();
}

// Up to `size` bytes into `out`, waiting for them as long as no stop comes;
// the count read (0 at the end), or -1 with errno set, or -2 when stopped.
long readSome(int fd, unsigned char* out, std::size_t size, const std::atomic<bool>* stop) {
    for (;;) {
        if (raised(stop)) {
            return -2;
        }
        const ssize_t got = ::read(fd, out, size);
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return -1;
        }
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, StopCheckMilliseconds) < 0 && errno != EINTR) {
            return -1;
        }
    }
}

BoundedRead outcome(Outcome kind, int error = 0) {
    BoundedRead read;
    read.outcome = kind;
    read.error = error;
    return read;
}

// Appends to `bytes` until the end or until it holds `upTo` bytes.
Outcome fill(int fd, std::vector<unsigned char>& bytes, std::size_t upTo,
             const std::atomic<bool>* stop, int& error) {
    while (bytes.size() < upTo) {
        const std::size_t have = bytes.size();
        const std::size_t want = std::min(PieceBytes, upTo - have);
        try {
            bytes.resize(have + want);
        } catch (const std::bad_alloc&) {
            bytes.resize(have);
            return Outcome::NoMemory;
        }
        const long got = readSome(fd, bytes.data() + have, want, stop);
        bytes.resize(have + static_cast<std::size_t>(std::max(got, 0L)));
        if (got == -2) {
            return Outcome::Stopped;
        }
        if (got < 0) {
            error = errno;
            return Outcome::Unreadable;
        }
        if (got == 0) {
            break;
        }
    }
    return Outcome::Read;
}

} // namespace

BoundedRead readBounded(const std::string& path, const ReadLimits& limits,
                        const std::atomic<bool>* stop) {
    if (raised(stop)) {
        return outcome(Outcome::Stopped);
    }
    // Without O_NONBLOCK a pipe without a writer would hold the open for ever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return outcome(Outcome::Unreadable, errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return outcome(Outcome::Unreadable, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return outcome(Outcome::Unreadable, EISDIR);
    }
    const bool regular = S_ISREG(status.st_mode);
    if (!regular && !S_ISCHR(status.st_mode) && !S_ISBLK(status.st_mode) &&
        !S_ISFIFO(status.st_mode)) {
        return outcome(Outcome::NotAFile);
    }
    BoundedRead read;
    int error = 0;
    read.outcome = fill(file.get(), read.bytes, limits.startBytes, stop, error);
    if (read.outcome != Outcome::Read) {
        read.error = error;
        read.bytes.clear();
        return read;
    }
    if (read.bytes.empty()) {
        return outcome(Outcome::Empty);
    }
    if (limits.acceptsStart != nullptr && !limits.acceptsStart(read.bytes)) {
        return outcome(Outcome::WrongStart);
    }
    if (regular && status.st_size > limits.maxBytes) {
        return outcome(Outcome::TooLarge);
    }
    // A plain file's size is known; a stream's one more byte tells it is too long.
    const std::size_t upTo = static_cast<std::size_t>(limits.maxBytes) + 1;
    if (regular) {
        try {
            read.bytes.reserve(std::min(upTo, static_cast<std::size_t>(status.st_size) + 1));
        } catch (const std::bad_alloc&) {
            return outcome(Outcome::NoMemory);
        }
    }
    read.outcome = fill(file.get(), read.bytes, upTo, stop, error);
    if (read.outcome == Outcome::Read && read.bytes.size() >= upTo) {
        read.outcome = Outcome::TooLarge;
    }
    if (read.outcome != Outcome::Read) {
        read.error = error;
        read.bytes = {};
    }
    return read;
}

} // namespace kaleido
