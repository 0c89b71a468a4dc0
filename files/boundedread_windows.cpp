// Bounded reading on Windows: plain files only, by their wide names. A
// console or a pipe would block ReadFile with no way to look at the stop
// flag meanwhile, so they are refused as no file.

#include "readwithin.h"

#include "systemerror_windows.h"

#include <cerrno>
#include <memory>

namespace kaleido {
namespace {

using Outcome = BoundedRead::Outcome;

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

long readSome(HANDLE file, unsigned char* out, std::size_t size, int& error) {
    DWORD got = 0;
    if (!ReadFile(file, out, static_cast<DWORD>(size), &got, nullptr)) {
        error = lastError();
        return -1;
    }
    return static_cast<long>(got);
}

Opening failedOpening(Outcome outcome, int error = 0) {
    return {outcome, error, {}};
}

} // namespace

Opening openForReading(const std::string& path, const std::atomic<bool>* stop) {
    if (stopRaised(stop)) {
        return failedOpening(Outcome::Stopped);
    }
    const std::optional<std::wstring> wide = widen(path);
    if (!wide) {
        return failedOpening(Outcome::Unreadable, EILSEQ);
    }
    auto file = std::make_shared<Handle>(CreateFileW(
        wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file->get() == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A folder cannot be opened this way; say what it is.
        const DWORD attributes = GetFileAttributesW(wide->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return failedOpening(Outcome::Unreadable, EISDIR);
        }
        return failedOpening(Outcome::Unreadable, errorNumberOf(code));
    }
    LARGE_INTEGER size{};
    if (GetFileType(file->get()) != FILE_TYPE_DISK || !GetFileSizeEx(file->get(), &size)) {
        return failedOpening(Outcome::NotAFile);
    }
    Opening opening{Outcome::Read, 0, {}};
    opening.file.readSome = [handle = file->get()](unsigned char* out, std::size_t count,
                                                   int& error) {
        return readSome(handle, out, count, error);
    };
    opening.file.size = size.QuadPart;
    opening.file.handle = std::move(file);
    return opening;
}

} // namespace kaleido
