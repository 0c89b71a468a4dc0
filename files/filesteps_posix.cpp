// The file writer's steps on a POSIX system.

#include "filewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace kaleido {
namespace {

int fd(FileHandle handle) {
    return static_cast<int>(handle);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What a newly created file gets; read once, before any worker could race it.
mode_t creationMask() {
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

int inspect(const std::string& path, TargetKind& kind, std::string& resolved) {
    resolved = path;
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) {
        if (errno == ENOENT) {
            kind = TargetKind::Missing;
            return 0;
        }
        return errno;
    }
    if (S_ISDIR(target.st_mode)) {
        return EISDIR;
    }
    // /dev/stdout and its kin lead to whatever the caller opened, often a
    // plain file: write into that as the shell would, never replace it.
    if (!S_ISREG(target.st_mode) || path.starts_with("/dev/")) {
        kind = TargetKind::Other;
        return 0;
    }
    kind = TargetKind::Regular;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Replace the file the link leads to, and keep the link.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            resolved = real;
            std::free(real);
        }
    }
    return 0;
}

int createTemporary(const std::string& target, std::string& temporary, FileHandle& handle) {
    std::string name = directoryOf(target) + "/" + std::string(TemporaryPrefix) + "XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int created = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (created < 0) {
        return errno;
    }
    temporary.assign(buffer.data());
    handle = created;
    struct stat existing {};
    const mode_t mode =
        ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 0777 : 0666 & ~creationMask();
    // Best effort: some file systems keep no permissions at all.
    ::fchmod(created, mode);
    return 0;
}

int openExisting(const std::string& path, FileHandle& handle) {
    const int opened = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (opened < 0) {
        return errno;
    }
    handle = opened;
    return 0;
}

int writeSome(FileHandle handle, const char* data, std::size_t size, std::size_t& written) {
    // One write of at most a gibibyte: larger counts are not portable.
    constexpr std::size_t MaxChunk = std::size_t{1} << 30;
    const ssize_t n = ::write(fd(handle), data, size < MaxChunk ? size : MaxChunk);
    if (n < 0) {
        return errno;
    }
    written = static_cast<std::size_t>(n);
    return 0;
}

int sync(FileHandle handle) {
    return ::fdatasync(fd(handle)) == 0 ? 0 : errno;
}

int close(FileHandle handle) {
    return ::close(fd(handle)) == 0 ? 0 : errno;
}

int replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int syncDirectory(const std::string& fileInDirectory) {
    const int dir =
        ::open(directoryOf(fileInDirectory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        // A directory we may write into but not read: nothing to sync with.
        return errno == EACCES ? 0 : errno;
    }
    int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    // Some file systems cannot sync a directory; their renames are as safe as they get.
    if (error == EINVAL || error == ENOTSUP || error == EROFS) {
        error = 0;
    }
    return error;
}

int remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

} // namespace

const FileSteps& systemFileSteps() {
    static const FileSteps steps{inspect, createTemporary, openExisting,  writeSome, sync,
                                 close,   replace,         syncDirectory, remove};
    return steps;
}

std::string systemErrorText(int error) {
    return std::generic_category().message(error);
}

} // namespace kaleido
