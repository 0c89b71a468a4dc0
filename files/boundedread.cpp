// What a bounded read does after the open, the same on every system.

#include "readwithin.h"

#include <algorithm>
#include <new>

namespace kaleido {
namespace {

using Outcome = BoundedRead::Outcome;

constexpr std::size_t PieceBytes = std::size_t{1} << 20;

// Appends to `bytes` until the end or until it holds `upTo` bytes.
Outcome fill(const OpenedFile& file, std::vector<unsigned char>& bytes, std::size_t upTo,
             const std::atomic<bool>* stop, int& error) {
    while (bytes.size() < upTo) {
        if (stopRaised(stop)) {
            return Outcome::Stopped;
        }
        const std::size_t have = bytes.size();
        // Within what was reserved for a file of known size: growing past it
        // would hold the file twice over for a moment.
        const std::size_t room = bytes.capacity() > have ? bytes.capacity() - have : PieceBytes;
        const std::size_t want = std::min({PieceBytes, upTo - have, room});
        try {
            bytes.resize(have + want);
        } catch (const std::bad_alloc&) {
            bytes.resize(have);
            return Outcome::NoMemory;
        }
        const long got = file.readSome(bytes.data() + have, want, error);
        bytes.resize(have + static_cast<std::size_t>(std::max(got, 0L)));
        if (got == -2) {
            return Outcome::Stopped;
        }
        if (got < 0) {
            return Outcome::Unreadable;
        }
        if (got == 0) {
            break;
        }
    }
    return Outcome::Read;
}

} // namespace

bool stopRaised(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load();
}

BoundedRead failedRead(Outcome outcome, int error) {
    BoundedRead read;
    read.outcome = outcome;
    read.error = error;
    return read;
}

namespace {

// The opening, the first bytes and the size, as a whole read and a stream
// both begin: Read with `start` holding the first bytes, or why not.
BoundedRead begin(const OpenedFile& file, const ReadLimits& limits, const std::atomic<bool>* stop) {
    BoundedRead read;
    int error = 0;
    read.outcome = fill(file, read.bytes, limits.startBytes, stop, error);
    if (read.outcome != Outcome::Read) {
        read.error = error;
        read.bytes.clear();
        return read;
    }
    if (read.bytes.empty()) {
        return failedRead(Outcome::Empty);
    }
    if (limits.acceptsStart != nullptr && !limits.acceptsStart(read.bytes)) {
        return failedRead(Outcome::WrongStart);
    }
    if (file.size && *file.size > limits.maxBytes) {
        return failedRead(Outcome::TooLarge);
    }
    return read;
}

BoundedRead readWithin(const OpenedFile& file, const ReadLimits& limits,
                       const std::atomic<bool>* stop) {
    BoundedRead read = begin(file, limits, stop);
    if (read.outcome != Outcome::Read) {
        return read;
    }
    int error = 0;
    // A plain file's size is known; a stream's one more byte tells it is too long.
    const std::size_t upTo = static_cast<std::size_t>(limits.maxBytes) + 1;
    if (file.size) {
        try {
            read.bytes.reserve(std::min(upTo, static_cast<std::size_t>(*file.size) + 1));
        } catch (const std::bad_alloc&) {
            return failedRead(Outcome::NoMemory);
        }
    }
    read.outcome = fill(file, read.bytes, upTo, stop, error);
    if (read.outcome == Outcome::Read && read.bytes.size() >= upTo) {
        read.outcome = Outcome::TooLarge;
    }
    if (read.outcome != Outcome::Read) {
        read.error = error;
        read.bytes = {};
    }
    return read;
}

} // namespace

BoundedRead readBounded(const std::string& path, const ReadLimits& limits,
                        const std::atomic<bool>* stop) {
    Opening opening = openForReading(path, stop);
    if (opening.outcome != Outcome::Read) {
        return failedRead(opening.outcome, opening.error);
    }
    return readWithin(opening.file, limits, stop);
}

BoundedStream::BoundedStream(const std::string& path, const ReadLimits& limits,
                             const std::atomic<bool>* stop)
    : m_stop(stop), m_left(limits.maxBytes + 1) {
    Opening opening = openForReading(path, stop);
    m_outcome = opening.outcome;
    m_error = opening.error;
    if (m_outcome != Outcome::Read) {
        return;
    }
    m_file = std::make_unique<OpenedFile>(std::move(opening.file));
    BoundedRead start = begin(*m_file, limits, stop);
    m_outcome = start.outcome;
    m_error = start.error;
    m_start = std::move(start.bytes);
    m_left -= static_cast<std::int64_t>(m_start.size());
}

BoundedStream::~BoundedStream() = default;

std::size_t BoundedStream::read(unsigned char* out, std::size_t size) {
    if (m_outcome != Outcome::Read || size == 0) {
        return 0;
    }
    if (m_startTaken < m_start.size()) {
        const std::size_t n = std::min(size, m_start.size() - m_startTaken);
        std::copy_n(m_start.begin() + static_cast<std::ptrdiff_t>(m_startTaken), n, out);
        m_startTaken += n;
        return n;
    }
    if (stopRaised(m_stop)) {
        m_outcome = Outcome::Stopped;
        return 0;
    }
    // One byte past the limit tells a stream that it is too long.
    const std::size_t want = std::min<std::size_t>(size, static_cast<std::size_t>(m_left));
    if (want == 0) {
        m_outcome = Outcome::TooLarge;
        return 0;
    }
    const long got = m_file->readSome(out, want, m_error);
    if (got == -2) {
        m_outcome = Outcome::Stopped;
        return 0;
    }
    if (got < 0) {
        m_outcome = Outcome::Unreadable;
        return 0;
    }
    m_left -= got;
    if (m_left == 0) {
        m_outcome = Outcome::TooLarge;
        return 0;
    }
    return static_cast<std::size_t>(got);
}

} // namespace kaleido
