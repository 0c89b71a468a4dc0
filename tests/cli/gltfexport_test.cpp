/*
 * The exporter's .glb output is checked by running it in-process and looking at its status, its
 * error text and what the temporary directory holds afterwards. GoogleTest builds a new fixture
 * for each test, so each one starts with an empty directory and entries() can be held against an
 * exact list or count. Output names go in through path(), and contents() reads the results back.
 */
#include "exportrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace kaleido {
namespace {

class GltfExport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Hidden entries and subdirectories are listed too, so a dot-named temporary file left by a
    // failed write would show.
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
    QByteArray contents(const char* name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(GltfExport, BadValuesSayOneLineExitWithTwoAndWriteNothing) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--rigid", "--count", "7"}, "a rigid ring needs an even count from 6 to 22, got 7"},
        {{"--ring", "moebius", "--count", "6"}, "a Moebius ring needs a count from 7 to 22"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "3", "--step", "361"}, "--step"},
        {{"--rigid", "--net"}, "is not a .pdf, .svg or .json file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", path("ring.glb")});
        const ExportRun r = runExport(args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The first newline must be the last character, which makes the message exactly one line.
        // Empty text would pass here, since npos equals 0 - 1, but the search above already needs
        // some.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_TRUE(entries().isEmpty()) << entries().join(' ').toStdString();
}

TEST_F(GltfExport, AFileThatCannotBeWrittenLeavesNothingBehind) {
    // A directory under the output's own name makes the write fail whatever the user's
    // permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.glb"));
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{}, std::vector<std::string>{"--frames", "30", "-q"}}) {
        std::vector<std::string> args = run;
        args.insert(args.end(), {"-o", path("taken.glb")});
        const ExportRun taken = runExport(args);
        EXPECT_EQ(taken.status, 1);
        EXPECT_NE(taken.err.find("cannot write"), std::string::npos) << taken.err;
        // The last argument is the path after -o; now its parent directory is missing.
        args.back() = path("no/such/dir/a.glb");
        EXPECT_EQ(runExport(args).status, 1);
    }
    EXPECT_EQ(entries(), QStringList{"taken.glb"});
}

// One frame is the pose; a run is one file, whatever its name holds.
TEST_F(GltfExport, OneFrameIsThePoseAndARunIsOneFileOfItsName) {
    ASSERT_EQ(runExport({"--turn", "40", "-o", path("pose.glb")}).status, 0);
    ASSERT_EQ(runExport({"--turn", "40", "--frames", "1", "-o", path("one.glb")}).status, 0);
    EXPECT_TRUE(contents("pose.glb").startsWith("glTF"));
    EXPECT_EQ(contents("pose.glb"), contents("one.glb"));
    EXPECT_FALSE(contents("pose.glb").contains("Drehung"));
    ASSERT_EQ(runExport({"--frames", "3", "-q", "-o", path("run-%03d.glb")}).status, 0);
    EXPECT_TRUE(contents("run-%03d.glb").contains("\"Drehung\""));
    // The three are pose.glb, one.glb and run-%03d.glb; a file per frame would give five.
    EXPECT_EQ(entries().size(), 3);
}

} // namespace
} // namespace kaleido
