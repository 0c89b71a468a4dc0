// The file writer on Windows, against a real folder: names beyond ASCII,
// devices, read-only and busy targets, and the words of its messages.
#include "filewriter.h"
#include "widetext_windows.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kaleido {
namespace {

namespace fs = std::filesystem;

// The native form of a path here is UTF-16, while the writer takes and reports UTF-8.
std::string utf8(const fs::path& path) {
    return narrow(path.native());
}

fs::path fromUtf8(const std::string& text) {
    return fs::path(widen(text).value());
}

// Binary mode keeps line ends as they are, and the placeholder tells a file that cannot be opened
// from an empty one.
std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return file ? std::string(std::istreambuf_iterator<char>(file), {}) : "<missing>";
}

// The assertion ends this helper alone, not the test that calls it; the test is still marked as
// failed.
void putFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    ASSERT_TRUE(file.good()) << utf8(path);
}

// A failure in the words the exporter gives it, which these cases check;
// empty when there is none.
std::string said(const std::optional<FileFailure>& failure) {
    return failure ? "cannot write '" + failure->path + "': " + failure->reason : std::string();
}

// The message expected for an error number, built in the same form as said() so that the two
// compare directly.
std::string failure(const std::string& path, int error) {
    return "cannot write '" + path + "': " + systemErrorText(error);
}

// Read-only files too, and paths beyond the classic limit: `path` in its
// long form, which the standard library's own removal does not reach.
void removeTree(const std::wstring& path) {
    // Works from the leaves up, because RemoveDirectoryW takes only an empty directory. Errors are
    // not looked at: a path that does not exist simply finds nothing, which lets SetUp call this
    // before the folder is there.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // The search also returns the directory itself and its parent; following them would
            // recurse without end or leave the tree.
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring inner = path + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removeTree(inner);
            } else {
                // DeleteFileW refuses a read-only file, so the attribute has to go first.
                SetFileAttributesW(inner.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(inner.c_str());
            }
        } while (FindNextFileW(search, &found) != 0);
        // The open search holds the directory, so it is closed before the directory is removed.
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

// Gives each test a real folder of its own under the system's temporary folder. The process id and
// the test's name in the folder name keep runs side by side apart.
class WindowsFileWriter : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("kaleido-steps-" + std::to_string(GetCurrentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left the folder behind. It must be gone,
        // since create_directories returns false for a folder that already exists.
        removeFolder();
        ASSERT_TRUE(fs::create_directories(folder));
    }
    void TearDown() override { removeFolder(); }

    // The prefix lifts the length limit but also switches off the usual clean-up of paths, so what
    // follows has to be absolute and use backslashes.
    void removeFolder() const { removeTree(LR"(\\?\)" + folder.native()); }

    // The names in the folder as UTF-8, temporaries included.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(utf8(entry.path().filename()));
        }
        // The order of a directory listing is not specified, so the names are sorted before a test
        // compares them.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

TEST_F(WindowsFileWriter, ReplacesWholeFilesUnderAnyName) {
    const struct {
        const char* name;
        bool forwardSlashes; // as the toolkit writes paths
    } cases[] = {
        {"ring.png", false},
        {"ring.png", true},
        {"W\xc3\xbcrfel-\xe2\x82\xac.png", false},     // Würfel-€.png
        {"\xe5\x9b\x9e\xe8\xbb\xa2.svg", true},        // two CJK characters
        {"Ring \xf0\x9f\x98\x80 und so.json", false},  // beyond the BMP: a surrogate pair
        {"Ordner-\xc3\xa4\\Bild-\xc3\xb6.obj", false}, // in a folder beyond ASCII too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = folder / fromUtf8(c.name);
        // Needed for the last case, whose name brings a folder of its own; for the others the
        // folder is there already.
        fs::create_directories(target.parent_path());
        std::string path = utf8(target);
        if (c.forwardSlashes) {
            std::replace(path.begin(), path.end(), '\\', '/');
        }
        // The first text is longer on purpose: if the second were written over it without
        // replacing the file, the tail of the first would remain.
        EXPECT_EQ(said(writeWholeFile(path, "first, and longer than the second")), "");
        EXPECT_EQ(contents(target), "first, and longer than the second");
        EXPECT_EQ(said(writeWholeFile(path, "second")), "");
        EXPECT_EQ(contents(target), "second") << "nothing of the old file is left";
        // Lists the target's own folder rather than using entries(), which would show just the
        // subfolder in the last case.
        const auto names = [&] {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(target.parent_path())) {
                found.push_back(utf8(entry.path().filename()));
            }
            return found;
        }();
        EXPECT_EQ(names, std::vector<std::string>{utf8(target.filename())}) << "no temporary left";
        // The next case starts without a target again, so its first write creates and its second
        // replaces.
        fs::remove(target);
    }
}

TEST_F(WindowsFileWriter, ANameWithoutAFolderIsWrittenInTheWorkingFolder) {
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process. It is put back before the checks, since
    // Windows does not remove a folder that is some process's working folder, and TearDown has to.
    fs::current_path(folder);
    const std::string error = said(writeWholeFile("bare.png", "here"));
    fs::current_path(before);
    EXPECT_EQ(error, "");
    EXPECT_EQ(contents(folder / "bare.png"), "here");
    EXPECT_EQ(entries(), std::vector<std::string>{"bare.png"});
}

TEST_F(WindowsFileWriter, APathBeyondTheClassicLengthLimitIsWritten) {
    // The three names alone come to 120 + 120 + 44 = 284 characters, beyond the 260 of MAX_PATH
    // however short the temporary folder's path is.
    const fs::path deep = folder / std::string(120, 'd') / std::string(120, 'e');
    ASSERT_TRUE(fs::create_directories(deep));
    const std::string path = utf8(deep / (std::string(40, 'n') + ".png"));
    ASSERT_GT(path.size(), std::size_t{MAX_PATH});
    // The first round creates the file and the second replaces it, so both ways have to cope with
    // the length.
    for (const char* text : {"first", "second"}) {
        EXPECT_EQ(said(writeWholeFile(path, text)), "");
        EXPECT_EQ(contents(fromUtf8(path)), text);
    }
}

TEST_F(WindowsFileWriter, AReadOnlyTargetIsRefusedAndKept) {
    const fs::path target = folder / "fixed.png";
    putFile(target, "old");
    ASSERT_NE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    // The refusal must come with the old bytes still in place and no temporary beside them.
    EXPECT_EQ(said(writeWholeFile(utf8(target), "new")), failure(utf8(target), EACCES));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"fixed.png"});
}

// Windows' nearest thing to the permissions the other systems keep.
TEST_F(WindowsFileWriter, AHiddenTargetStaysHidden) {
    const fs::path target = folder / "hidden.png";
    putFile(target, "old");
    ASSERT_NE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    EXPECT_EQ(said(writeWholeFile(utf8(target), "new")), "");
    EXPECT_EQ(contents(target), "new");
    EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    // A new file in the same folder is not hidden, so the attribute above was carried over from
    // the old target and is not given to every file.
    EXPECT_EQ(said(writeWholeFile(utf8(folder / "plain.png"), "new")), "");
    EXPECT_EQ(GetFileAttributesW((folder / "plain.png").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsFileWriter, AFailedWriteLeavesNoTemporaryAndSaysWhy) {
    const fs::path target = folder / "ring.png";
    putFile(target, "old");
    FileSteps steps = systemFileSteps();
    // Only the write is replaced; the temporary is really created, and so really has to be removed
    // again.
    steps.write = [](FileHandle, const char*, std::size_t, std::size_t&) { return ENOSPC; };
    EXPECT_EQ(said(writeWholeFile(utf8(target), "new", steps)), failure(utf8(target), ENOSPC));
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"ring.png"});
}

TEST_F(WindowsFileWriter, RefusesADirectoryAndAMissingFolder) {
    fs::create_directory(folder / "taken.png");
    const std::string onDirectory = utf8(folder / "taken.png");
    // The error is the same one as on the other systems, EISDIR, and the directory stays as it
    // was.
    EXPECT_EQ(said(writeWholeFile(onDirectory, "x")), failure(onDirectory, EISDIR));
    const std::string missing = utf8(folder / "no" / "such" / "ring.png");
    EXPECT_EQ(said(writeWholeFile(missing, "x")), failure(missing, ENOENT));
    EXPECT_EQ(entries(), std::vector<std::string>{"taken.png"});
}

TEST_F(WindowsFileWriter, DevicesAreWrittenIntoNeverReplaced) {
    // A device name counts as one even with a folder before it and an extension behind it.
    const std::string inFolder = utf8(folder / "nul.png");
    for (const std::string& device : {std::string("NUL"), std::string("nul"), std::string("NUL:"),
                                      std::string(R"(\\.\NUL)"), inFolder}) {
        SCOPED_TRACE(device);
        EXPECT_TRUE(isStreamTarget(device));
        EXPECT_EQ(said(writeWholeFile(device, "into the void")), "");
    }
    // Devices too, but nothing to write into here.
    for (const char* device : {"CON", "com1.txt", R"(\\.\pipe\kaleido)"}) {
        EXPECT_TRUE(isStreamTarget(device)) << device;
    }
    // Names that merely begin like a device are ordinary files: "com10" has one digit too many to
    // be a reserved port name.
    for (const char* name : {"null.png", "console.png", "com10.png"}) {
        EXPECT_FALSE(isStreamTarget(utf8(folder / name))) << name;
    }
    // Writing to nul.png in this folder succeeded above, yet must not have made a file.
    EXPECT_TRUE(entries().empty());
}

// The words of the C library here differ from the GNU ones ("Not enough
// space", "Improper link"); the messages must not.
TEST(WindowsErrorText, SpeaksTheWordsOfTheOtherSystems) {
    // The words are spelled out here rather than taken from the C library, whose own text would
    // make the comparison depend on the system.
    const struct {
        int error;
        const char* words;
    } cases[] = {
        {ENOSPC, "No space left on device"},
        {EACCES, "Permission denied"},
        {ENOENT, "No such file or directory"},
        {EISDIR, "Is a directory"},
        {EEXIST, "File exists"},
        {ENOMEM, "Cannot allocate memory"},
        {EXDEV, "Invalid cross-device link"},
        {EINTR, "Interrupted system call"},
        {ENAMETOOLONG, "File name too long"},
        {EBUSY, "Device or resource busy"},
        {EPIPE, "Broken pipe"},
        {EIO, "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(systemErrorText(c.error), c.words);
    }
}

} // namespace
} // namespace kaleido
