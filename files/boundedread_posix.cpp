// Bounded reading on a POSIX system: a descriptor that never blocks, and
// poll with a short timeout wherever the data is not there yet, so that
// the stop flag is looked at a few times a second.

#include "readwithin.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace kaleido {
namespace {

using Outcome = BoundedRead::Outcome;

constexpr int StopCheckMilliseconds = 100;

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

long readSome(int fd, unsigned char* out, std::size_t size, const std::atomic<bool>* stop,
              int& error) {
    for (;;) {
        if (stopRaised(stop)) {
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
            error = errno;
            return -1;
        }
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, StopCheckMilliseconds) < 0 && errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

Opening failedOpening(Outcome outcome, int error = 0) {
    return {outcome, error, {}};
}

} // namespace

Opening openForReading(const std::string& path, const std::atomic<bool>* stop) {
    if (stopRaised(stop)) {
        return failedOpening(Outcome::Stopped);
    }
    // Without O_NONBLOCK a pipe without a writer would hold the open for ever.
    auto file = std::make_shared<Descriptor>(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file->get() < 0) {
        return failedOpening(Outcome::Unreadable, errno);
    }
    struct stat status {};
    if (::fstat(file->get(), &status) != 0) {
        return failedOpening(Outcome::Unreadable, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return failedOpening(Outcome::Unreadable, EISDIR);
    }
    const bool regular = S_ISREG(status.st_mode);
    if (!regular && !S_ISCHR(status.st_mode) && !S_ISBLK(status.st_mode) &&
        !S_ISFIFO(status.st_mode)) {
        return failedOpening(Outcome::NotAFile);
    }
    Opening opening{Outcome::Read, 0, {}};
    opening.file.readSome = [fd = file->get(), stop](unsigned char* out, std::size_t count,
                                                     int& error) {
        return readSome(fd, out, count, stop, error);
    };
    if (regular) {
        opening.file.size = status.st_size;
    }
    opening.file.handle = std::move(file);
    return opening;
}

} // namespace kaleido
