/*
 * Carries bytes to a target through a table of system steps. open() inspects the path and picks a
 * route: a stream target is opened directly, anything else gets a temporary file, and a non-empty
 * m_temporary then tells commit() and discard() which route was taken. The calls go open(),
 * write() as often as needed, then commit(). The first step to fail is kept in m_failure, and
 * later calls return false because of it.
 */
#include "filewriter.h"

#include <cerrno>
#include <utility>

namespace kaleido {

OutputFile::OutputFile(std::string path, const FileSteps& steps)
    : m_path(std::move(path)), m_steps(steps) {}

OutputFile::~OutputFile() {
    if (!m_committed) {
        discard();
    }
}

FileFailure fileFailure(std::string path, FileStep step, int error) {
    return {std::move(path), step, error, systemErrorText(error)};
}

bool OutputFile::fail(FileStep step, int error) {
    // Only the first failure is kept. A zero error becomes EIO, since 0 in a FileFailure means the
    // number is unknown.
    if (!m_failure) {
        m_failure = fileFailure(m_path, step, error != 0 ? error : EIO);
    }
    discard();
    return false;
}

void OutputFile::discard() {
    // Closed before it is removed, because Windows will not delete a file held open without delete
    // sharing. The exchanges empty both members, so a second call does nothing.
    if (m_handle != -1) {
        m_steps.close(std::exchange(m_handle, -1));
    }
    if (!m_temporary.empty()) {
        m_steps.remove(std::exchange(m_temporary, {}));
    }
}

bool OutputFile::open() {
    if (m_failure) {
        return false;
    }
    TargetKind kind = TargetKind::Missing;
    if (const int e = m_steps.inspect(m_path, kind, m_target); e != 0) {
        return fail(FileStep::Inspect, e);
    }
    if (kind == TargetKind::Other) {
        const int e = m_steps.openExisting(m_target, m_handle);
        return e == 0 || fail(FileStep::Open, e);
    }
    const int e = m_steps.createTemporary(m_target, m_temporary, m_handle);
    return e == 0 || fail(FileStep::Create, e);
}

bool OutputFile::write(std::string_view bytes) {
    if (m_failure || m_handle == -1) {
        return m_failure ? false : fail(FileStep::Write, EBADF);
    }
    // Ten bytes of which the step takes four go round again with six; empty input makes no call.
    while (!bytes.empty()) {
        std::size_t written = 0;
        const int e = m_steps.write(m_handle, bytes.data(), bytes.size(), written);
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
    if (m_failure || m_handle == -1) {
        return m_failure ? false : fail(FileStep::Close, EBADF);
    }
    if (m_temporary.empty()) {
        // A device or FIFO: there is nothing to sync or rename.
        const int e = m_steps.close(std::exchange(m_handle, -1));
        m_committed = e == 0 || e == EINTR;
        return m_committed || fail(FileStep::Close, e);
    }
    // Synced before the rename, or a crash could leave the target's name on a file whose bytes
    // never reached the disk.
    if (const int e = m_steps.sync(m_handle); e != 0) {
        return fail(FileStep::Sync, e);
    }
    // The descriptor is gone after close whatever it says; EINTR lost nothing
    // that the sync had not already put on the disk.
    if (const int e = m_steps.close(std::exchange(m_handle, -1)); e != 0 && e != EINTR) {
        return fail(FileStep::Close, e);
    }
    if (const int e = m_steps.replace(m_temporary, m_target); e != 0) {
        return fail(FileStep::Replace, e);
    }
    // From here discard() has nothing to remove, even if the folder sync fails.
    m_temporary.clear();
    m_committed = true;
    // The new file is in place; only the disk may not know of it yet.
    if (const int e = m_steps.syncDirectory(m_target); e != 0) {
        return fail(FileStep::SyncDirectory, e);
    }
    return true;
}

bool isStreamTarget(const std::string& path, const FileSteps& steps) {
    TargetKind kind = TargetKind::Missing;
    std::string resolved;
    // A path that cannot be inspected counts as no stream.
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
