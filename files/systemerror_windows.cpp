// The system's errors on Windows as the error numbers the file writer
// knows, told in the words the other systems use, so that a message reads
// the same everywhere.

#include "systemerror_windows.h"

#include "filewriter.h"
#include "widetext_windows.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cwctype>
#include <string>
#include <string_view>
#include <system_error>

namespace kaleido {
namespace {

// A Windows error with no error number of its own is carried as this plus
// its code, and told in the system's words.
constexpr int WindowsErrorBase = 0x40000;
constexpr DWORD MaxCarriedCode = 0x3FFFF;

struct ErrorPair {
    DWORD windows;
    int number;
};

constexpr std::array<ErrorPair, 35> ErrorNumbers{{
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_NETWORK_ACCESS_DENIED, EACCES},
    {ERROR_CANNOT_MAKE, EACCES},
    {ERROR_CURRENT_DIRECTORY, EACCES},
    // Another program holds the file open without sharing it.
    {ERROR_SHARING_VIOLATION, EBUSY},
    {ERROR_LOCK_VIOLATION, EBUSY},
    {ERROR_BUSY, EBUSY},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_INVALID_NAME, EINVAL},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {ERROR_NOT_SUPPORTED, ENOTSUP},
    {ERROR_CRC, EIO},
    {ERROR_WRITE_FAULT, EIO},
}};

// The words the GNU C library uses, so that messages match there and here.
struct ErrorWords {
    int number;
    const char* words;
};

constexpr std::array<ErrorWords, 24> Words{{
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EINTR, "Interrupted system call"},
    {EIO, "Input/output error"},
    {EBADF, "Bad file descriptor"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EBUSY, "Device or resource busy"},
    {EEXIST, "File exists"},
    {EXDEV, "Invalid cross-device link"},
    {ENODEV, "No such device"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {EMFILE, "Too many open files"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {EROFS, "Read-only file system"},
    {EPIPE, "Broken pipe"},
    {ENAMETOOLONG, "File name too long"},
    {ENOTEMPTY, "Directory not empty"},
    {EILSEQ, "Invalid or incomplete multibyte or wide character"},
    {ELOOP, "Too many levels of symbolic links"},
    {ENOTSUP, "Operation not supported"},
}};

} // namespace

int errorNumberOf(DWORD code) {
    if (code == ERROR_SUCCESS) {
        return EIO; // a failure that names no reason
    }
    const auto pair = std::find_if(ErrorNumbers.begin(), ErrorNumbers.end(),
                                   [code](const ErrorPair& p) { return p.windows == code; });
    if (pair != ErrorNumbers.end()) {
        return pair->number;
    }
    return code <= MaxCarriedCode ? WindowsErrorBase + static_cast<int>(code) : EIO;
}

int lastError() {
    return errorNumberOf(GetLastError());
}

namespace {

// The system's own text of a Windows error, in English where it has that.
std::string windowsErrorText(DWORD code) {
    constexpr DWORD Flags =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    wchar_t text[512];
    DWORD length = 0;
    const std::array<DWORD, 2> languages{
        static_cast<DWORD>(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)),
        static_cast<DWORD>(MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT))};
    for (const DWORD language : languages) {
        length = FormatMessageW(Flags, nullptr, code, language, text, 512, nullptr);
        if (length != 0) {
            break;
        }
    }
    std::wstring_view words(text, length);
    // "The device is not ready. " reads as the other systems' words do.
    while (!words.empty() && (std::iswspace(words.back()) != 0 || words.back() == L'.')) {
        words.remove_suffix(1);
    }
    if (words.empty()) {
        return "Windows error " + std::to_string(code);
    }
    return narrow(words);
}

} // namespace

std::string systemErrorText(int error) {
    if (error > WindowsErrorBase) {
        return windowsErrorText(static_cast<DWORD>(error - WindowsErrorBase));
    }
    const auto known = std::find_if(Words.begin(), Words.end(),
                                    [error](const ErrorWords& w) { return w.number == error; });
    return known != Words.end() ? known->words : std::generic_category().message(error);
}

} // namespace kaleido
