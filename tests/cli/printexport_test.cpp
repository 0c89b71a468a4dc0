/*
 * Runs the exporter through runExport with a .3mf or .stl output and checks its exit status, its
 * messages on the error stream and the file on disk. The first test covers refused options, the
 * second a ring that is written. The last passes a finished file to prusa-slicer and reads the
 * slicer's report and G-code. Each test works in a temporary directory of its own, which goes away
 * with it.
 */
#include "exportrun.h"
#include "filecontents.h"
#include "shellrun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <regex>
#include <string>
#include <vector>

namespace kaleido {
namespace {

TEST(PrintExport, RefusesInOneLineAndLeavesTheOldFile) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("ring.3mf").toStdString();
    {
        // The inner scope closes the file, so that "old" is on disk before the exporter runs.
        QFile old(QString::fromStdString(path));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string quotedPath = "'" + path + "'";
    // The first case names no ring and is answered as the classic one. Seven links are refused for
    // a rigid ring but pass for a moebius one, whose 94 mm hinges lie just 1 mm over the limit. A
    // clearance of 0 fails as not positive, while 0.9 is positive and fails the range. As nan
    // compares false with both ends of a range, it has cases of its own.
    const std::vector<Case> cases{
        {{"--count", "8"},
         "--output: " + quotedPath +
             ": the classic ring's tetrahedra change shape as it turns, so it cannot be "
             "printed; use --ring rigid or --ring moebius"},
        {{"--ring", "rigid", "--count", "7"},
         "a rigid ring needs an even count from 6 to 22, got 7"},
        {{"--ring", "rigid", "--count", "8", "--clearance-mm", "0"},
         "--clearance-mm: '0' is not a positive number"},
        {{"--ring", "rigid", "--count", "8", "--clearance-mm", "nan"},
         "--clearance-mm: 'nan' is not a positive number"},
        {{"--ring", "rigid", "--count", "8", "--clearance-mm", "0.9"},
         "--clearance-mm: '0.9' is outside 0.2 to 0.8 (millimetres between the printed links)"},
        {{"--ring", "rigid", "--count", "8", "--hinge-mm", "nan"},
         "--hinge-mm: 'nan' is not a positive number"},
        {{"--ring", "rigid", "--count", "8", "--hinge-mm", "5"},
         "--hinge-mm: 5 mm hinges leave no room for the knuckles and walls; the smallest hinge "
         "that works is 23 mm"},
        {{"--ring", "moebius", "--count", "7", "--hinge-mm", "94"},
         "--hinge-mm: a ring with 94 mm hinges does not fit 180 x 180 x 180 mm; the largest "
         "that fits is 93 mm"},
        {{"--ring", "rigid", "--frames", "3"},
         "a .3mf or .stl print holds the ring's links; --frames does not apply to it"},
        {{"--ring", "rigid", "--paper", "a4"},
         "a .3mf or .stl print holds the ring's links; --paper does not apply to it"},
        {{"--ring", "rigid", "--net"},
         "--net: " + quotedPath + " is not a .pdf, .svg or .json file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("-o");
        args.push_back(path);
        const ExportRun run = runExport(args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run.status, 2);
        // The whole error stream is compared, so a second line or a stray warning fails the case
        // too.
        EXPECT_EQ(run.err, "kaleidozyklus-export: " + c.message + "\n");
        // A refusal has to come before the output is opened for writing, as that would already
        // empty the old file.
        EXPECT_EQ(contents(path), QByteArray("old"));
    }
    // And the clearance belongs to a print only.
    const ExportRun png = runExport({"--ring", "rigid", "--clearance-mm", "0.3", "-o",
                                     QDir(dir.path()).filePath("x.png").toStdString()});
    EXPECT_EQ(png.status, 2);
    // 0.3 lies within 0.2 to 0.8, so it is the .png ending alone that brings this refusal.
    EXPECT_EQ(png.err, "kaleidozyklus-export: --clearance-mm is an option of a .3mf or .stl print "
                       "(not of a picture)\n");
}

TEST(PrintExport, WritesTheRingAndSaysWhatItMade) {
    QTemporaryDir dir;
    for (const char* name : {"ring.3mf", "ring.stl"}) {
        const std::string path = QDir(dir.path()).filePath(name).toStdString();
        const ExportRun run =
            runExport({"--ring", "rigid", "--count", "8", "--hinge-mm", "30", "-o", path});
        EXPECT_EQ(run.status, 0) << run.err;
        // regex_match must cover the whole text, which makes this line the entire output. The
        // count, hinge and knuckles are fixed; the size, angle and link are left open as digits.
        EXPECT_TRUE(std::regex_match(
            run.err, std::regex("kaleidozyklus-export: 8 links, hinges 30 mm, [0-9]+ x [0-9]+ x "
                                "[0-9]+ mm, 3 knuckles to a hinge, printed as at [0-9]+° with "
                                "link [0-9]+ face down\n")))
            << run.err;
        EXPECT_GT(contents(path).size(), 10000);
    }
}

#ifndef _WIN32
// What a maker does with the file: the slicer reads every link as one
// manifold object and slices the ring with supports.
TEST(PrintExport, TheSlicerReadsAndSlicesIt) {
    // The shell gives a nonzero status for a command it cannot find, so a machine without the
    // slicer skips the test.
    if (shell("prusa-slicer --help").status != 0) {
        GTEST_SKIP() << "prusa-slicer is not installed (tools/debian-packages.txt)";
    }
    QTemporaryDir dir;
    const std::string model = QDir(dir.path()).filePath("ring.3mf").toStdString();
    const std::string gcode = QDir(dir.path()).filePath("ring.gcode").toStdString();
    ASSERT_EQ(
        runExport({"--ring", "moebius", "--count", "7", "--hinge-mm", "30", "-q", "-o", model})
            .status,
        0);
    const Shell info = shell("prusa-slicer --info " + quoted(model));
    ASSERT_EQ(info.status, 0) << info.output;
    std::size_t manifold = 0;
    // Starting again at + 1 steps past the match just found; from at itself, find would return the
    // same place for ever.
    for (auto at = info.output.find("manifold = yes"); at != std::string::npos;
         at = info.output.find("manifold = yes", at + 1)) {
        ++manifold;
    }
    // Seven links must come out as seven separate objects, not merged into one.
    EXPECT_EQ(manifold, 7u) << info.output;
    EXPECT_EQ(info.output.find("manifold = no"), std::string::npos);
    const Shell slice = shell(
        "prusa-slicer --export-gcode --support-material --nozzle-diameter 0.4 --layer-height 0.2 "
        "--first-layer-height 0.2 --fill-density 15% --dont-arrange --output " +
        quoted(gcode) + " " + quoted(model));
    ASSERT_EQ(slice.status, 0) << slice.output;
    // The matches below hold iterators into this string, so it needs a name and must outlive them.
    const std::string text = contents(gcode).toStdString();
    std::smatch time;
    std::smatch filament;
    // The dot stops at a line's end, so the group holds just the time.
    ASSERT_TRUE(std::regex_search(
        text, time, std::regex("; estimated printing time \\(normal mode\\) = (.*)")));
    ASSERT_TRUE(
        std::regex_search(text, filament, std::regex("; filament used \\[cm3\\] = ([0-9.]+)")));
    EXPECT_GT(std::stod(filament[1]), 1.0);
    RecordProperty("print_time", time[1].str());
    RecordProperty("filament_cm3", filament[1].str());
    // The G-code marks its support sections with this comment, so finding one shows that supports
    // were really made.
    EXPECT_NE(text.find(";TYPE:Support material"), std::string::npos);
}
#endif

} // namespace
} // namespace kaleido
