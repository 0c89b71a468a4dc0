// --net in-process: the refusals (one line, status 2, nothing written and an
// old file kept), the JSON of the layout the PDF prints, and the SVG's size.
#include "exportrun.h"
#include "filecontents.h"
#include "netjson.h"
#include "netpage.h"
#include "papernet.h"
#include "rigidring.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaleido {
namespace {

// Each refusal starts with this, and the messages in the table leave it out.
constexpr std::string_view Prefix = "kaleidozyklus-export: ";

// Hidden files are included so that a dot-named temporary file left after a refusal is noticed.
QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

TEST(NetExport, RefusesInOneLineAndLeavesTheOldFile) {
    // A '%' in a message stands for the output path, known only once the directory exists.
    // Messages that end in "is " or "needs " stop before a number the exporter works out. Some
    // rows sit close together on purpose: a hinge of 0 is not positive, while 1e-200 is positive
    // but below the 5 mm minimum, and 4.99 lies just under it. "n.PDF" and "LETTER" show that
    // upper case is understood in the extension and the paper name.
    const struct {
        std::vector<std::string> args; // before -o
        const char* file;
        std::string message;
    } cases[] = {
        {{"--net"},
         "n.pdf",
         "--net: a paper net folds from a ring of rigid links; add --rigid or --ring moebius"},
        {{"--rigid", "--net", "--count", "7"},
         "n.pdf",
         "a rigid ring needs an even count from 6 to 22, got 7"},
        {{"--rigid", "--net"}, "n.png", "--net: '%' is not a .pdf, .svg or .json file"},
        {{"--rigid", "--net"}, "n.obj", "--net: '%' is not a .pdf, .svg or .json file"},
        {{"--rigid", "--net", "--frames", "3"},
         "n.pdf",
         "--net makes one paper net; --frames does not apply to it"},
        {{"--rigid", "--net", "--reverse"},
         "n.pdf",
         "--net makes one paper net; --reverse does not apply to it"},
        {{"--rigid", "--net", "--size", "100x100"},
         "n.pdf",
         "--net makes one paper net; --size does not apply to it"},
        {{"--rigid"},
         "n.pdf",
         "--output: '%': a PDF holds a paper net (add --net with --rigid or --ring moebius)"},
        {{},
         "n.PDF",
         "--output: '%': a PDF holds a paper net (add --net with --rigid or --ring moebius)"},
        {{"--ring", "moebius"},
         "n.pdf",
         "--output: '%': a PDF holds a paper net (add --net with --rigid or --ring moebius)"},
        {{"--paper", "letter"}, "n.png", "--paper is an option of --net"},
        {{"--rigid", "--hinge-mm", "30"}, "n.json", "--hinge-mm is an option of --net"},
        {{"--rigid", "--net", "--paper", "a5"}, "n.pdf", "--paper: 'a5' is not a4 or letter"},
        {{"--rigid", "--net", "--hinge-mm", "0"},
         "n.pdf",
         "--hinge-mm: '0' is not a positive number"},
        {{"--rigid", "--net", "--hinge-mm", "inf"},
         "n.pdf",
         "--hinge-mm: 'inf' is not a positive number"},
        {{"--rigid", "--net", "--hinge-mm", "1e-200"},
         "n.svg",
         "--hinge-mm: '1e-200' is too small; the smallest hinge is 5 mm"},
        {{"--rigid", "--net", "--hinge-mm", "4.99"},
         "n.json",
         "--hinge-mm: '4.99' is too small; the smallest hinge is 5 mm"},
        {{"--rigid", "--net", "--edge", "0"},
         "n.pdf",
         "--net: an edge length of 0 leaves no ring to fold"},
        {{"--rigid", "--net", "--hinge-mm", "300"},
         "n.pdf",
         "--hinge-mm: a net with 300 mm hinges does not fit A4; the largest that fits is "},
        {{"--rigid", "--net", "--hinge-mm", "300", "--paper", "LETTER"},
         "n.json",
         "--hinge-mm: a net with 300 mm hinges does not fit Letter; the largest that fits is "},
        {{"--rigid", "--net", "--count", "20", "--hinge-mm", "80.5"},
         "n.svg",
         "--output: an SVG holds one page, and the net with 80.5 mm hinges needs "},
    };
    for (const auto& c : cases) {
        // Each case runs twice, into an empty directory and over an existing file, because a
        // refusal must neither create the output nor touch one already there.
        for (const bool old : {false, true}) {
            SCOPED_TRACE(c.message + (old ? ", over an old file" : ""));
            const QTemporaryDir dir;
            const QString path = dir.filePath(QString::fromLatin1(c.file));
            if (old) {
                // The block ends the QFile's life, which flushes and closes it, so "old" is on
                // disk before the exporter runs.
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("old");
            }
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"-o", path.toStdString()});
            const ExportRun run = runExport(args);
            EXPECT_EQ(run.status, ExitUsage);
            std::string message = c.message;
            // Only the first '%' is replaced, and a message without one, such as the one for 'a5',
            // is used as it stands.
            if (const auto at = message.find('%'); at != std::string::npos) {
                message.replace(at, 1, path.toStdString());
            }
            // Only the start is compared, since some messages go on with a computed number; the
            // newline count below still holds the whole text to one line.
            EXPECT_TRUE(run.err.starts_with(std::string(Prefix) + message)) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
            // The exact list also rules out extra files: one name when an old file was there, none
            // otherwise.
            EXPECT_EQ(filesIn(dir), old ? QStringList{QString::fromLatin1(c.file)} : QStringList{});
            if (old) {
                EXPECT_EQ(contents(path), "old");
            }
        }
    }
}

// The number a refusal names.
int largestNamed(const std::string& err) {
    const std::string key = "the largest that fits is ";
    const auto at = err.find(key);
    // std::stoi stops at the first character that is not part of the number, so whatever follows
    // it does no harm. A text without the phrase gives 0, which the caller rejects.
    return at == std::string::npos ? 0 : std::stoi(err.substr(at + key.size()));
}

TEST(NetExport, TheLargestHingeItNamesFits) {
    const QTemporaryDir dir;
    const std::string path = dir.filePath("n.pdf").toStdString();
    // 250 mm is far too large for 20 links, so this run is made to fail just to have the exporter
    // name its limit.
    const ExportRun refused =
        runExport({"--rigid", "--net", "--count", "20", "--hinge-mm", "250", "-o", path});
    const int largest = largestNamed(refused.err);
    ASSERT_GT(largest, 0) << refused.err;
    // The named number must be the exact limit in whole millimetres. If it were 60, a run with 60
    // would have to succeed and one with 61 be refused, so a limit given too high or too low fails
    // the test.
    const std::string fits = std::to_string(largest);
    const std::string over = std::to_string(largest + 1);
    EXPECT_EQ(
        runExport({"--rigid", "--net", "--count", "20", "--hinge-mm", fits, "-o", path}).status,
        ExitOk);
    EXPECT_EQ(
        runExport({"--rigid", "--net", "--count", "20", "--hinge-mm", over, "-o", path}).status,
        ExitUsage);
}

// The JSON is the layout the PDF prints: with the room for the guide.
TEST(NetExport, TheJsonIsThePrintedLayout) {
    // The edge is passed as -50 but expected as 50: the sign makes no difference to the net. The
    // hinge of 33.5 shows that fractions are kept and not rounded to whole millimetres.
    const struct {
        std::vector<std::string> args;
        int count;
        int edge;
        Paper paper;
        double hinge; // 0: the largest
    } cases[] = {
        {{}, 12, 120, PaperA4, 0},
        {{"--count", "6", "--paper", "letter"}, 6, 120, PaperLetter, 0},
        {{"--count", "20", "--hinge-mm", "70", "--edge", "-50"}, 20, 50, PaperA4, 70},
        // The same net in every pose and from every view.
        {{"--count", "8", "--hinge-mm", "33.5", "--turn", "77", "--elevation", "10"},
         8,
         120,
         PaperA4,
         33.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> args{"--rigid", "--net"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", "-"});
        const ExportRun run = runExport(args);
        ASSERT_EQ(run.status, ExitOk) << run.err;
        // Since the JSON goes to standard output, nothing else may be reported, not even on the
        // error stream.
        EXPECT_EQ(run.err, "");
        KaleidoModel model;
        // The ring is built with a turn of 0 for each case, including the one exported with --turn
        // 77.
        ASSERT_TRUE(buildRigidRing(model, c.count, c.edge, 0));
        // The reserve depends on the ring and the paper, and it narrows the space for the net.
        // Leaving it out would give a larger hinge and another layout than the exporter's.
        const NetReserve reserve = netPageReserve({PaperRing, c.count}, c.paper);
        const double hinge = c.hinge > 0 ? c.hinge : largestHingeMm(model, c.paper, reserve);
        const auto net = layoutPaperNet(model, c.paper, hinge, reserve);
        ASSERT_TRUE(net);
        EXPECT_EQ(run.out, netToJson(*net));
    }
    // A ring too large for one page goes onto several at the same time.
    const ExportRun large =
        runExport({"--rigid", "--net", "--count", "20", "--hinge-mm", "70", "-o", "-"});
    // The first check makes sure the key is there at all, as the second would also pass without
    // it. The comma in the second matters: "pages": 1 alone would match 10 or 12 pages too.
    EXPECT_NE(large.out.find("\"pages\": "), std::string::npos);
    EXPECT_EQ(large.out.find("\"pages\": 1,"), std::string::npos);
}

TEST(NetExport, TheSvgIsOnePageInMillimetres) {
    // The viewBox repeats the width and height without their unit, so one drawing unit is one
    // millimetre and the net prints at true size. Letter is 8.5 by 11 inches, which is 215.9 by
    // 279.4 mm.
    const struct {
        const char* paper;
        const char* size;
    } cases[] = {
        {"a4", "width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\""},
        {"letter", "width=\"215.9mm\" height=\"279.4mm\" viewBox=\"0 0 215.9 279.4\""},
    };
    const QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        // Both papers write to the same name, so the second run replaces the first one's file and
        // a single file is left at the end.
        const QString path = dir.filePath("n.svg");
        const ExportRun run = runExport(
            {"--rigid", "--net", "--count", "22", "--paper", c.paper, "-o", path.toStdString()});
        ASSERT_EQ(run.status, ExitOk) << run.err;
        const std::string svg = contents(path).toStdString();
        EXPECT_NE(svg.find(c.size), std::string::npos);
        EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n') > 0, true);
        EXPECT_NE(svg.find(">50 mm</text>"), std::string::npos);
    }
    EXPECT_EQ(filesIn(dir), QStringList{"n.svg"});
}

} // namespace
} // namespace kaleido
