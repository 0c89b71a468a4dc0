#pragma once
// Writing a file so that a failure loses nothing. A regular file (or none
// yet) is written to a temporary file of a short, fixed-length name beside
// it, synced, and renamed into place; any failed step throws the temporary
// file away and leaves the old file byte for byte as it was. A target that
// is not a regular file (a device, a FIFO) is written straight into, as a
// shell redirection would. Every result of every step is checked.
//
// The steps are the system's calls behind one table, so that a test can make
// any one of them fail. A failure is handed back as data, the step, the file
// and the system's reason, for each caller to say in its own words.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kaleido {

using FileHandle = std::intptr_t;

enum class TargetKind { Missing, Regular, Other };

// Each step returns 0 or the system's error number.
struct FileSteps {
    // What `path` names, after symbolic links; `resolved` is where it leads.
    std::function<int(const std::string& path, TargetKind& kind, std::string& resolved)> inspect;
    // A new empty file beside `target`, with the target's permissions if it
    // exists, the usual ones otherwise.
    std::function<int(const std::string& target, std::string& temporary, FileHandle& handle)>
        createTemporary;
    std::function<int(const std::string& path, FileHandle& handle)> openExisting;
    // May write fewer bytes than asked; EINTR means try again.
    std::function<int(FileHandle handle, const char* data, std::size_t size, std::size_t& written)>
        write;
    std::function<int(FileHandle handle)> sync;
    std::function<int(FileHandle handle)> close;
    std::function<int(const std::string& from, const std::string& to)> replace;
    std::function<int(const std::string& fileInDirectory)> syncDirectory;
    std::function<int(const std::string& path)> remove;
};

const FileSteps& systemFileSteps();

// The step of writing a file that failed.
enum class FileStep {
    Inspect,       // finding out what the name names
    Create,        // making the temporary file, or a folder to write into
    Open,          // opening a device or FIFO
    Write,         // writing the bytes
    Sync,          // putting them on the disk
    Close,         // closing the file
    Replace,       // renaming the new file over the old one
    SyncDirectory, // putting the rename on the disk; the new file is in place
};

// A file that could not be written.
struct FileFailure {
    std::string path; // as the caller named it
    FileStep step = FileStep::Write;
    int number = 0;     // the system's error number; 0 when only `reason` is known
    std::string reason; // the system's words for it: "No space left on device"
};

// The failure of `step` on `path` with error number `error`, in the system's words.
FileFailure fileFailure(std::string path, FileStep step, int error);

// True when `path` names a device or a FIFO (after symbolic links): a target
// that is written into rather than replaced.
bool isStreamTarget(const std::string& path, const FileSteps& steps = systemFileSteps());

// The system's words for an error number.
std::string systemErrorText(int error);

// The prefix of every temporary file, so that one left by a killed run can
// be recognised: ".kaleidozyklus-" and six random characters.
inline constexpr std::string_view TemporaryPrefix = ".kaleidozyklus-";

class OutputFile {
public:
    explicit OutputFile(std::string path, const FileSteps& steps = systemFileSteps());
    ~OutputFile(); // throws away whatever was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Each returns false after a failure, this one or an earlier one.
    bool open();
    bool write(std::string_view bytes);
    bool commit(); // the file is in place and on the disk

    // The first failure; empty while all is well.
    const std::optional<FileFailure>& failure() const { return m_failure; }
    int errorNumber() const { return m_failure ? m_failure->number : 0; }
    const std::string& path() const { return m_path; }

private:
    bool fail(FileStep step, int error);
    void discard();

    std::string m_path;
    const FileSteps& m_steps;
    std::string m_target;    // after symbolic links
    std::string m_temporary; // empty when writing straight into the target
    FileHandle m_handle = -1;
    bool m_committed = false;
    std::optional<FileFailure> m_failure;
};

// The whole of `bytes` as the file at `path`; the failure, or empty.
std::optional<FileFailure> writeWholeFile(const std::string& path, std::string_view bytes,
                                          const FileSteps& steps = systemFileSteps());

} // namespace kaleido
