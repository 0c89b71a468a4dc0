// --rigid: the ring of rigid tetrahedra in every format and in runs, and a
// clear refusal for a count that has none.
#include "exportrun.h"
#include "filecontents.h"
#include "options.h"
#include "ringjson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaleido {
namespace {

// Samples of the rule that the next test's message states, an even count from 6 to 22: both ends
// of the range and two counts between them.
TEST(RigidOption, TakesTheCountsThatHaveARigidRing) {
    for (const char* count : {"6", "8", "14", "22"}) {
        SCOPED_TRACE(count);
        const std::vector<std::string_view> args{"--rigid", "--count", count, "-o", "r.png"};
        const ParseOutcome parsed = parseExportArguments(args);
        // A refused command line leaves request empty, so this has to stop the test before the
        // next line reads through it.
        ASSERT_TRUE(parsed.request) << parsed.error;
        EXPECT_EQ(parsed.request->settings.ring, RingModel::Rigid);
    }
    const std::vector<std::string_view> plain{"-o", "r.png"};
    EXPECT_EQ(parseExportArguments(plain).request->settings.ring, RingModel::Classic);
}

TEST(RigidOption, RefusesOtherCountsInOneLineAndWritesNothing) {
    const QTemporaryDir dir;
    // 4 and 24 are the nearest even counts outside the range, 7 and 21 are odd counts just inside
    // it, and -6 would pass if its sign were lost. The first value is the smallest 32-bit integer.
    for (const char* count : {"-2147483648", "-6", "0", "4", "5", "7", "21", "23", "24"}) {
        SCOPED_TRACE(count);
        for (const char* name : {"r.png", "r.json", "r.gif"}) {
            const std::string path = dir.filePath(name).toStdString();
            // --count stands before --rigid here, the other way round from the test above, so the
            // check cannot depend on which option is read first.
            const ExportRun run = runExport({"--count", count, "--rigid", "-o", path});
            EXPECT_EQ(run.status, ExitUsage);
            EXPECT_EQ(run.err,
                      std::string("kaleidozyklus-export: a rigid ring needs an even count from 6 "
                                  "to 22, got ") +
                          count + "\n");
        }
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
    // the test. One look covers all 27 runs, since they share the directory.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(RigidExport, TheJsonSaysSoAndHoldsTheRigidModel) {
    const ExportRun rigid = runExport({"--rigid", "--count", "8", "--turn", "33", "-o", "-"});
    ASSERT_EQ(rigid.status, ExitOk) << rigid.err;
    // The match includes the opening brace, so it also fixes the order: ring comes first in the
    // settings, then count.
    EXPECT_NE(rigid.out.find(R"({"settings": {"ring": "rigid", "count": 8,)"), std::string::npos);

    // Composes the scene again from the same ring, count and turn and compares the whole text, so
    // 8 and 33 must repeat the command line above.
    expectJsonOfRing(rigid.out, RingModel::Rigid, 8, 33);

    // The same count and turn without --rigid: the classic ring is the default and adds no ring
    // key.
    const ExportRun plain = runExport({"--count", "8", "--turn", "33", "-o", "-"});
    EXPECT_EQ(plain.out.find("\"ring\""), std::string::npos);
    EXPECT_NE(plain.out, rigid.out);
}

TEST(RigidExport, TheObjNamesTheOption) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("r.obj");
    ASSERT_EQ(runExport({"--rigid", "--count", "6", "-o", path.toStdString()}).status, ExitOk);
    // The space after the 6 ends the number, so a header with a count such as 60 would not match.
    EXPECT_TRUE(contents(path).startsWith("# kaleidozyklus-export --rigid --count 6 "));
}

// Every format draws from the same scene, so a picture of the rigid ring is
// a different picture, and a run holds the rigid ring at each of its turns.
TEST(RigidExport, RunsHoldTheSamePicturesAsSingleExports) {
    const QTemporaryDir dir;
    const std::string pattern = dir.filePath("r-%d.png").toStdString();
    const ExportRun run = runExport({"--rigid", "--count", "6", "--frames", "3", "--step", "40",
                                     "--turn", "30", "--size", "240x200", "-q", "-o", pattern});
    ASSERT_EQ(run.status, ExitOk) << run.err;
    // Each frame turns back by the step and wraps at 360: 30, then 30 - 40 = -10, which is 350,
    // then 310.
    const char* turns[] = {"30", "350", "310"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const QString single = dir.filePath(QString("single-%1.png").arg(k));
        ASSERT_EQ(runExport({"--rigid", "--count", "6", "--turn", turns[k], "--size", "240x200",
                             "-o", single.toStdString()})
                      .status,
                  ExitOk);
        EXPECT_EQ(contents(dir.filePath(QString("r-%1.png").arg(k))), contents(single));
    }
    const QString plain = dir.filePath("plain.png");
    ASSERT_EQ(
        runExport({"--count", "6", "--turn", "30", "--size", "240x200", "-o", plain.toStdString()})
            .status,
        ExitOk);
    // r-0.png is the rigid ring at turn 30, so count, turn and size agree with the plain picture
    // and only the ring can make the bytes differ.
    EXPECT_NE(contents(plain), contents(dir.filePath("r-0.png")));
}

TEST(RigidExport, AGifOfTheRigidRingTurns) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("r.gif");
    const ExportRun run = runExport({"--rigid", "--count", "10", "--frames", "6", "--size",
                                     "160x120", "-q", "-o", path.toStdString()});
    ASSERT_EQ(run.status, ExitOk) << run.err;
    EXPECT_TRUE(contents(path).startsWith("GIF89a"));
}

} // namespace
} // namespace kaleido
