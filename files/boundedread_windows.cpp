// Bounded reading on Windows: plain files only, by their wide names. A
// console or a pipe would block ReadFile with no way to look at the stop
// flag meanwhile, so they are refused as no file.

#include "boundedread.h"

#include "systemerror_windows.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace kaleido {
namespace {

using Outcome = BoundedRead::Outcome;

constexpr std::size_t PieceBytes = std::size_t{1} << 20;

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool raised(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load();
}

BoundedRead outcome(Outcome kind, int error = 0) {
    BoundedRead read;
    read.outcome = kind;
    read.error = error;
    return read;
}

Outcome fill(HANDLE file, std::vector<unsigned char>& bytes, std::size_t upTo,
             const std::atomic<bool>* stop, int& error) {
    while (bytes.size() < upTo) {
        if (raised(stop)) {
            return Outcome::Stopped;
        }
        const std::size_t have = bytes.size();
        const std::size_t want = std::min(PieceBytes, upTo - have);
        try {
            bytes.resize(have + want);
        } catch (const std::bad_alloc&) {
            bytes.resize(have);
            return Outcome::NoMemory;
        }
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + have, static_cast<DWORD>(want), &got, nullptr)) {
            bytes.resize(have);
            error = lastError();
            return Outcome::Unreadable;
        }
        bytes.resize(have + got);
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
    const std::optional<std::wstring> wide = widen(path);
    if (!wide) {
        return outcome(Outcome::Unreadable, EILSEQ);
    }
    const Handle file(CreateFileW(wide->c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A folder cannot be opened this way; say what it is.
        const DWORD attributes = GetFileAttributesW(wide->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return outcome(Outcome::Unreadable, EISDIR);
        }
        return outcome(Outcome::Unreadable, errorNumberOf(code));
    }
    LARGE_INTEGER size{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size)) {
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
    if (size.QuadPart > limits.maxBytes) {
        return outcome(Outcome::TooLarge);
    }
    const std::size_t upTo = static_cast<std::size_t>(limits.maxBytes) + 1;
    try {
        read.bytes.reserve(std::min(upTo, static_cast<std::size_t>(size.QuadPart) + 1));
    } catch (const std::bad_alloc&) {
        return outcome(Outcome::NoMemory);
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
