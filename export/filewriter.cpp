#include "filewriter.h"

#include "options.h"

#include <cerrno>
#include <utility>

namespace kaleido {

OutputFile::OutputFile(std::string path, const FileSteps& steps)
    : path_(std::move(path)), steps_(steps) {}

OutputFile::~OutputFile() {
    if (!committed_) {
        discard();
    }
}

bool OutputFile::fail(int error) {
    if (errorNumber_ == 0) {
        errorNumber_ = error != 0 ? error : EIO;
        error_ = "cannot write " + quoteArgument(path_) + ": " + systemErrorText(errorNumber_);
    }
    discard();
    return false;
}

void OutputFile::discard() {
    if (handle_ != -1) {
        steps_.close(std::exchange(handle_, -1));
    }
    if (!temporary_.empty()) {
        steps_.remove(std::exchange(temporary_, {}));
    }
}

bool OutputFile::open() {
    if (errorNumber_ != 0) {
        return false;
    }
    TargetKind kind = TargetKind::Missing;
    if (const int e = steps_.inspect(path_, kind, target_); e != 0) {
        return fail(e);
    }
    const int e = kind == TargetKind::Other ? steps_.openExisting(target_, handle_)
                                            : steps_.createTemporary(target_, temporary_, handle_);
    return e == 0 || fail(e);
}

bool OutputFile::write(std::string_view bytes) {
    if (errorNumber_ != 0 || handle_ == -1) {
        return errorNumber_ == 0 ? fail(EBADF) : false;
    }
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int e = steps_.write(handle_, bytes.data(), bytes.size(), written);
        if (e == EINTR) {
            continue;
        }
        if (e != 0) {
            return fail(e);
        }
        // A write that takes nothing would loop for ever; the disk is full.
        if (written == 0 || written > bytes.size()) {
            return fail(ENOSPC);
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool OutputFile::commit() {
    if (errorNumber_ != 0 || handle_ == -1) {
        return errorNumber_ == 0 ? fail(EBADF) : false;
    }
    if (temporary_.empty()) {
        // A device or FIFO: there is nothing to sync or rename.
        const int e = steps_.close(std::exchange(handle_, -1));
        committed_ = e == 0 || e == EINTR;
        return committed_ || fail(e);
    }
    if (const int e = steps_.sync(handle_); e != 0) {
        return fail(e);
    }
    // The descriptor is gone after close whatever it says; EINTR lost nothing
    // that the sync had not already put on the disk.
    if (const int e = steps_.close(std::exchange(handle_, -1)); e != 0 && e != EINTR) {
        return fail(e);
    }
    if (const int e = steps_.replace(temporary_, target_); e != 0) {
        return fail(e);
    }
    temporary_.clear();
    committed_ = true;
    // The new file is in place; only the disk may not know of it yet.
    if (const int e = steps_.syncDirectory(target_); e != 0) {
        return fail(e);
    }
    return true;
}

bool isStreamTarget(const std::string& path, const FileSteps& steps) {
    TargetKind kind = TargetKind::Missing;
    std::string resolved;
    return steps.inspect(path, kind, resolved) == 0 && kind == TargetKind::Other;
}

std::string writeWholeFile(const std::string& path, std::string_view bytes,
                           const FileSteps& steps) {
    OutputFile file(path, steps);
    if (file.open() && file.write(bytes) && file.commit()) {
        return {};
    }
    return file.error();
}

} // namespace kaleido
