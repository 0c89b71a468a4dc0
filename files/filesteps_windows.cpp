// The file writer's steps on Windows. Paths are UTF-8 and go to the wide
// calls; the system's errors become the error numbers the writer knows
// (systemerror_windows.cpp).

#include "filewriter.h"
#include "systemerror_windows.h"
#include "widetext_windows.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <random>
#include <string_view>
#include <utility>

namespace kaleido {
namespace {

bool isSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// "C:\out\", "C:", "" (the working folder): what a name beside `path` starts with.
std::string folderPrefix(const std::string& path) {
    const auto separator =
        std::find_if(path.rbegin(), path.rend(), [](char c) { return isSeparator(c); });
    if (separator != path.rend()) {
        return path.substr(0, static_cast<std::size_t>(path.rend() - separator));
    }
    const bool driveRelative = path.size() >= 2 && path[1] == ':';
    return driveRelative ? path.substr(0, 2) : std::string();
}

// A path for the wide calls. One too long for the classic limit gets the
// prefix that lifts it, which needs a full path with backslashes.
int widePath(const std::string& path, std::wstring& wide) {
    const std::optional<std::wstring> converted = widen(path);
    if (!converted) {
        return EILSEQ;
    }
    wide = *converted;
    constexpr std::size_t ClassicLimit = MAX_PATH - 12; // what CreateDirectory allows
    if (wide.size() < ClassicLimit || wide.starts_with(LR"(\\?\)")) {
        return 0;
    }
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return lastError();
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return lastError();
    }
    full.resize(length);
    wide = full.starts_with(LR"(\\)") ? LR"(\\?\UNC\)" + full.substr(2) : LR"(\\?\)" + full;
    return 0;
}

bool startsWithDevicePrefix(std::wstring_view path) {
    return path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) && path[2] == L'.' &&
           isSeparator(path[3]);
}

// \\.\ names a device or a pipe; NUL, CON, COM1 and their kin name a device
// in any folder and, on most versions, with any extension ("nul.png"). The
// system's own reading of the name says which.
bool namesDevice(const std::wstring& path) {
    if (startsWithDevicePrefix(path)) {
        return true;
    }
    std::array<wchar_t, MAX_PATH> full{};
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    return length > 0 && length < full.size() &&
           startsWithDevicePrefix(std::wstring_view(full.data(), length));
}

// Where a link (a symbolic link or a junction on the way) finally leads.
int finalPath(const std::wstring& wide, std::wstring& final) {
    const HANDLE file =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED);
    }
    const int error = length == 0 || length >= buffer.size() ? lastError() : 0;
    CloseHandle(file);
    if (error == 0) {
        buffer.resize(length);
        final = std::move(buffer);
    }
    return error;
}

HANDLE win32(FileHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

FileHandle ours(HANDLE handle) {
    return reinterpret_cast<FileHandle>(handle);
}

int inspect(const std::string& path, TargetKind& kind, std::string& resolved) {
    resolved = path;
    std::wstring wide;
    if (const int e = widePath(path, wide); e != 0) {
        return e;
    }
    // Written into as the shell would, never replaced, and never opened
    // to look at: a pipe would take that for its one client.
    if (namesDevice(wide)) {
        kind = TargetKind::Other;
        return 0;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) == 0) {
        const int e = lastError();
        if (e == ENOENT) {
            kind = TargetKind::Missing;
            return 0;
        }
        return e;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return EISDIR;
    }
    kind = TargetKind::Regular;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // Replace the file the link leads to, and keep the link.
        std::wstring final;
        if (const int e = finalPath(wide, final); e != 0) {
            // A link that leads nowhere is replaced, as a missing file would be.
            kind = TargetKind::Missing;
            return e == ENOENT ? 0 : e;
        }
        resolved = narrow(final);
    }
    return 0;
}

// Six characters a name may hold on every file system, each from the system's randomness.
std::wstring randomSuffix() {
    static constexpr std::wstring_view Alphabet =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    std::wstring suffix(6, L'X');
    for (wchar_t& c : suffix) {
        c = Alphabet[pick(random)];
    }
    return suffix;
}

int createTemporary(const std::string& target, std::string& temporary, FileHandle& handle) {
    const std::string prefix = folderPrefix(target) + std::string(TemporaryPrefix);
    std::wstring wideTarget;
    if (const int e = widePath(target, wideTarget); e != 0) {
        return e;
    }
    // Hidden, system and not-indexed as the file it replaces, which is as
    // near as Windows comes to keeping its permissions.
    constexpr DWORD Kept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD existing = GetFileAttributesW(wideTarget.c_str());
    const DWORD attributes = existing != INVALID_FILE_ATTRIBUTES && (existing & Kept) != 0
                                 ? existing & Kept
                                 : FILE_ATTRIBUTE_NORMAL;
    constexpr int Attempts = 100;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string name = prefix + narrow(randomSuffix());
        std::wstring wide;
        if (const int e = widePath(name, wide); e != 0) {
            return e;
        }
        // CREATE_NEW: made by us alone, never one that is already there.
        const HANDLE created = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           CREATE_NEW, attributes, nullptr);
        if (created != INVALID_HANDLE_VALUE) {
            temporary = name;
            handle = ours(created);
            return 0;
        }
        if (const int e = lastError(); e != EEXIST) {
            return e;
        }
    }
    return EEXIST;
}

int openExisting(const std::string& path, FileHandle& handle) {
    std::wstring wide;
    if (const int e = widePath(path, wide); e != 0) {
        return e;
    }
    const HANDLE opened =
        CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    handle = ours(opened);
    return 0;
}

int writeSome(FileHandle handle, const char* data, std::size_t size, std::size_t& written) {
    // One write of at most a gibibyte, as on the other systems.
    constexpr std::size_t MaxChunk = std::size_t{1} << 30;
    DWORD done = 0;
    if (WriteFile(win32(handle), data, static_cast<DWORD>(std::min(size, MaxChunk)), &done,
                  nullptr) == 0) {
        return lastError();
    }
    written = done;
    return 0;
}

int sync(FileHandle handle) {
    return FlushFileBuffers(win32(handle)) != 0 ? 0 : lastError();
}

int close(FileHandle handle) {
    return CloseHandle(win32(handle)) != 0 ? 0 : lastError();
}

// One rename that puts the whole new file in place of the old one, or
// leaves the old one. Replacing keeps nothing of the old file; a read-only
// one is refused, as Windows refuses to overwrite it anywhere else.
int replace(const std::string& from, const std::string& to) {
    std::wstring wideFrom;
    std::wstring wideTo;
    if (const int e = widePath(from, wideFrom); e != 0) {
        return e;
    }
    if (const int e = widePath(to, wideTo); e != 0) {
        return e;
    }
    // Windows refuses this itself; Wine does not, so it is asked first.
    const DWORD existing = GetFileAttributesW(wideTo.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0) {
        return EACCES;
    }
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags) != 0 ? 0 : lastError();
}

// Windows has no sync of a folder; the rename was written through.
int syncDirectory(const std::string&) {
    return 0;
}

int remove(const std::string& path) {
    std::wstring wide;
    if (const int e = widePath(path, wide); e != 0) {
        return e;
    }
    return DeleteFileW(wide.c_str()) != 0 ? 0 : lastError();
}

} // namespace

const FileSteps& systemFileSteps() {
    static const FileSteps steps{inspect, createTemporary, openExisting,  writeSome, sync,
                                 close,   replace,         syncDirectory, remove};
    return steps;
}

} // namespace kaleido
