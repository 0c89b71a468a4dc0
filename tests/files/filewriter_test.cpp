/*
 * Drives the file writer in a temporary folder, mostly by taking the system's file steps and
 * replacing one of them with a step that fails. An OutputFile is opened, written to in pieces and
 * committed; the bytes go to a temporary file that takes the target's place at the commit. The
 * cases check after each failure that the old file is intact and no temporary is left, and that
 * the failure names the step, the path and the error. The rest cover targets that need special
 * care, such as links, FIFOs, directories and very long names.
 */
#include "filewriter.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>
#include <string>
#include <thread>

namespace kaleido {
namespace {

QByteArray contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file is closed when the helper returns, so the bytes are in place before the writer under
// test looks at the target.
void putFile(const std::string& path, const char* text) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class FileWriter : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Uses dir, so it has to be declared after it: members are initialised in the order of their
    // declaration.
    std::string target = dir.filePath("ring.png").toStdString();

    // Hidden files are included so that a temporary left behind is seen, and system files because
    // Qt counts a FIFO among them.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// A failure in the words the exporter gives it, which these cases check;
// empty when there is none.
std::string said(const std::optional<FileFailure>& failure) {
    return failure ? "cannot write '" + failure->path + "': " + failure->reason : std::string();
}

// Written in three pieces, so that "the second write" is a step of its own.
std::string writeInPieces(OutputFile& file) {
    // The chain ends at the first step that fails, so the failure read below is that step's own.
    if (file.open() && file.write("new ") && file.write("bytes, ") && file.write("whole") &&
        file.commit()) {
        return {};
    }
    return said(file.failure());
}

TEST_F(FileWriter, EveryFailingStepKeepsTheOldFileAndLeavesNoTemporary) {
    // Finer than FileStep: the first and a later write are separate here, though both are reported
    // as FileStep::Write.
    enum class Step { Inspect, Create, FirstWrite, SecondWrite, Sync, Close, Replace };
    const struct {
        const char* name;
        Step step;
        int error;
        FileStep reported;
    } cases[] = {
        {"inspecting the target", Step::Inspect, EACCES, FileStep::Inspect},
        {"creating the temporary file", Step::Create, ENOSPC, FileStep::Create},
        {"the first write", Step::FirstWrite, ENOSPC, FileStep::Write},
        {"a later write", Step::SecondWrite, EIO, FileStep::Write},
        {"the sync", Step::Sync, EIO, FileStep::Sync},
        {"closing", Step::Close, EIO, FileStep::Close},
        {"the rename", Step::Replace, EXDEV, FileStep::Replace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that the check for "old" does not lean on the case
        // before.
        putFile(target, "old");
        FileSteps steps = systemFileSteps();
        int writes = 0;
        switch (c.step) {
        case Step::Inspect:
            steps.inspect = [&](const std::string&, TargetKind&, std::string&) { return c.error; };
            break;
        case Step::Create:
            steps.createTemporary = [&](const std::string&, std::string&, FileHandle&) {
                return c.error;
            };
            break;
        case Step::FirstWrite:
        case Step::SecondWrite: {
            // Captured by value below, because this variable is gone when the block ends, while
            // the step runs only later. The counter lives outside the switch and can be captured
            // by reference.
            const int failing = c.step == Step::FirstWrite ? 1 : 2;
            steps.write = [&, failing](FileHandle h, const char* d, std::size_t n,
                                       std::size_t& written) {
                // Calls before and after the failing one go to the real step, so with failing at 2
                // the first piece really reaches the temporary file.
                return ++writes == failing ? c.error : systemFileSteps().write(h, d, n, written);
            };
            break;
        }
        case Step::Sync:
            steps.sync = [&](FileHandle) { return c.error; };
            break;
        case Step::Close:
            // The descriptor is closed all the same, as close(2) does.
            steps.close = [&](FileHandle h) {
                // Without the real close the descriptor would leak.
                systemFileSteps().close(h);
                return c.error;
            };
            break;
        case Step::Replace:
            steps.replace = [&](const std::string&, const std::string&) { return c.error; };
            break;
        }
        OutputFile file(target, steps);
        const std::string error = writeInPieces(file);
        EXPECT_EQ(error, "cannot write '" + target + "': " + systemErrorText(c.error));
        EXPECT_EQ(file.errorNumber(), c.error);
        ASSERT_TRUE(file.failure());
        EXPECT_EQ(file.failure()->step, c.reported);
        EXPECT_EQ(file.failure()->path, target);
        // The failure sticks: after it, a write is refused.
        EXPECT_FALSE(file.write("more")) << "a failed file takes nothing more";
        EXPECT_EQ(contents(target), "old");
        EXPECT_EQ(entries(), QStringList{"ring.png"});
    }
}

TEST_F(FileWriter, ShortAndInterruptedWritesStillWriteEverything) {
    putFile(target, "old");
    FileSteps steps = systemFileSteps();
    int calls = 0;
    // One byte at a time, every other call interrupted before it writes.
    steps.write = [&](FileHandle h, const char* d, std::size_t, std::size_t& written) {
        // The 16 bytes of the text go out on the odd calls and the even ones report EINTR, so the
        // whole takes 31 calls. A writer that gave up on EINTR, or took a short write for a full
        // one, would lose bytes.
        return ++calls % 2 == 0 ? EINTR : systemFileSteps().write(h, d, 1, written);
    };
    OutputFile file(target, steps);
    EXPECT_EQ(writeInPieces(file), "");
    EXPECT_EQ(contents(target), "new bytes, whole");
    EXPECT_EQ(entries(), QStringList{"ring.png"});
}

TEST_F(FileWriter, AWriteThatTakesNothingIsAFullDiskNotAnEndlessLoop) {
    FileSteps steps = systemFileSteps();
    // Reports success but no progress. Trying again until all bytes are taken would never end, so
    // the writer has to turn this into an error of its own.
    steps.write = [](FileHandle, const char*, std::size_t, std::size_t& written) {
        written = 0;
        return 0;
    };
    OutputFile file(target, steps);
    EXPECT_NE(writeInPieces(file).find(systemErrorText(ENOSPC)), std::string::npos);
    // There was no target before, so after the failure the folder must be empty.
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(FileWriter, AFailedDirectorySyncIsReportedAfterTheFileIsInPlace) {
    putFile(target, "old");
    FileSteps steps = systemFileSteps();
    // This step comes after the rename, so unlike the failures above it cannot leave the old file
    // in place.
    steps.syncDirectory = [](const std::string&) { return EIO; };
    OutputFile file(target, steps);
    EXPECT_EQ(writeInPieces(file), "cannot write '" + target + "': " + systemErrorText(EIO));
    ASSERT_TRUE(file.failure());
    EXPECT_EQ(file.failure()->step, FileStep::SyncDirectory);
    // The rename has happened; only its way to the disk is in doubt.
    EXPECT_EQ(contents(target), "new bytes, whole");
    EXPECT_EQ(entries(), QStringList{"ring.png"});
}

TEST_F(FileWriter, AFileNeverCommittedIsThrownAway) {
    putFile(target, "old");
    {
        OutputFile file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half a pic"));
        // The old target and the temporary beside it, which is therefore in the same folder.
        EXPECT_EQ(entries().size(), 2);
    }
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), QStringList{"ring.png"});
}

TEST_F(FileWriter, TheLongestLegalNameCanBeWrittenAgainAndAgain) {
    // 251 letters and ".png" make 255, the longest name common file systems allow. A temporary
    // named after the target with something added would be too long.
    const std::string name = dir.filePath(QString(251, 'n') + ".png").toStdString();
    for (const char* text : {"first", "second"}) {
        EXPECT_EQ(said(writeWholeFile(name, text)), "");
        EXPECT_EQ(contents(name), text);
    }
    EXPECT_EQ(entries().size(), 1);
}

// Permissions, links and FIFOs as a POSIX system has them; Windows has its
// own cases beside the Windows file steps.
#ifndef _WIN32
TEST_F(FileWriter, KeepsPermissionsAndSymbolicLinks) {
    putFile(target, "old");
    // Differs from what a new file gets under a common mask such as 022, so the check below shows
    // that the mode was carried over.
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = dir.filePath("link.png").toStdString();
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    EXPECT_EQ(said(writeWholeFile(link, "new")), "");
    // lstat looks at the link itself, where stat would follow it and report on the target.
    struct stat linkStat {};
    ASSERT_EQ(::lstat(link.c_str(), &linkStat), 0);
    EXPECT_TRUE(S_ISLNK(linkStat.st_mode)) << "the link is kept, its target replaced";
    EXPECT_EQ(contents(target), "new");
    struct stat targetStat {};
    ASSERT_EQ(::stat(target.c_str(), &targetStat), 0);
    EXPECT_EQ(targetStat.st_mode & 0777, 0640u);

    const std::string fresh = dir.filePath("fresh.png").toStdString();
    // The mask can only be read by setting another, so it is set and put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(said(writeWholeFile(fresh, "x")), "");
    struct stat freshStat {};
    ASSERT_EQ(::stat(fresh.c_str(), &freshStat), 0);
    // With a mask of 022 this is 0644.
    EXPECT_EQ(freshStat.st_mode & 0777, 0666u & ~mask) << "as a plain create would make it";
}

TEST_F(FileWriter, WritesStraightIntoAFifoAndLeavesItThere) {
    const std::string fifo = dir.filePath("pipe").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(isStreamTarget(fifo));
    EXPECT_FALSE(isStreamTarget(target));
    QByteArray received;
    // Opening a FIFO waits until the other end is open as well, so the reader needs a thread of
    // its own.
    std::thread reader([&] { received = contents(fifo); });
    EXPECT_EQ(said(writeWholeFile(fifo, "through the pipe")), "");
    // The join comes before the comparison, since the reader's thread writes to received until it
    // ends.
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    struct stat fifoStat {};
    ASSERT_EQ(::lstat(fifo.c_str(), &fifoStat), 0);
    // A rename onto the path would have put a regular file here.
    EXPECT_TRUE(S_ISFIFO(fifoStat.st_mode));
    EXPECT_EQ(entries(), QStringList{"pipe"});
}
#endif

TEST_F(FileWriter, RefusesADirectoryAndAMissingFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.png"));
    const std::string onDirectory = dir.filePath("taken.png").toStdString();
    EXPECT_EQ(said(writeWholeFile(onDirectory, "x")),
              "cannot write '" + onDirectory + "': " + systemErrorText(EISDIR));
    const std::string missing = dir.filePath("no/such/ring.png").toStdString();
    EXPECT_EQ(said(writeWholeFile(missing, "x")),
              "cannot write '" + missing + "': " + systemErrorText(ENOENT));
    // Neither refusal leaves a temporary, and the missing folders are not created.
    EXPECT_EQ(entries(), QStringList{"taken.png"});
}

} // namespace
} // namespace kaleido
