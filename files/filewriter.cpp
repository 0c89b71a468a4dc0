#include "filewriter.h"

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

FileFailure fileFailure(std::string path, FileStep step, int error) {
    return {std::move(path), step, error, systemErrorText(error)};
}

bool OutputFile::fail(FileStep step, int error) {
    if (!failure_) {
        failure_ = fileFailure(path_, step, error != 0 ? error : EIO);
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
    if (failure_) {
        return false;
    }
    TargetKind kind = TargetKind::Missing;
    if (const int e = steps_.inspect(path_, kind, target_); e != 0) {
        return fail(FileStep::Inspect, e);
    }
    if (kind == TargetKind::Other) {
        const int e = steps_.openExisting(target_, handle_);
        return e == 0 || fail(FileStep::Open, e);
    }
    const int e = steps_.createTemporary(target_, temporary_, handle_);
    return e == 0 || fail(FileStep::Create, e);
}

bool OutputFile::write(std::string_view bytes) {
    if (failure_ || handle_ == -1) {
        return failure_ ? false : fail(FileStep::Write, EBADF);
    }
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int e = steps_.write(handle_, bytes.data(), bytes.size(), written);
        if (e == EINTR) {
            continue;
        }
        if (e != 0) {
            return fail(FileStep::Write, e);
        }
        // A write that takes nothing would loop for ever; the disk is full.
        if (written == 0 || written > bytes.size()) {
            return fail(FileStep::Write, ENOSPC);
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool OutputFile::commit() {
    if (failure_ || handle_ == -1) {
        return failure_ ? false : fail(FileStep::Close, EBADF);
    }
    if (temporary_.empty()) {
        // A device or FIFO: there is nothing to sync or rename.
        const int e = steps_.close(std::exchange(handle_, -1));
        committed_ = e == 0 || e == EINTR;
        return committed_ || fail(FileStep::Close, e);
    }
    if (const int e = steps_.sync(handle_); e != 0) {
        return fail(FileStep::Sync, e);
    }
    // The descriptor is gone after close whatever it says; EINTR lost nothing
    // that the sync had not already put on the disk.
    if (const int e = steps_.close(std::exchange(handle_, -1)); e != 0 && e != EINTR) {
        return fail(FileStep::Close, e);
    }
    if (const int e = steps_.replace(temporary_, target_); e != 0) {
        return fail(FileStep::Replace, e);
    }
    temporary_.clear();
    committed_ = true;
    // The new file is in place; only the disk may not know of it yet.
    if (const int e = steps_.syncDirectory(target_); e != 0) {
        return fail(FileStep::SyncDirectory, e);
    }
    return true;
}

bool isStreamTarget(const std::string& path, const FileSteps& steps) {
    TargetKind kind = TargetKind::Missing;
    std::string resolved;
    return steps.inspect(path, kind, resolved) == 0 && kind == TargetKind::Other;
}

std::optional<FileFailure> writeWholeFile(const std::string& path, std::string_view bytes,
                                          const FileSteps& steps) {
    OutputFile file(path, steps);
    if (file.open() && file.write(bytes) && file.commit()) {
        return std::nullopt;
    }
    return file.failure();
}

} // namespace kaleido
