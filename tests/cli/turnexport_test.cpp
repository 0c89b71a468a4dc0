/*
 * Tests runs of several frames: how their options are read, how files are numbered, and what is
 * left on disk when a run is refused, stopped or out of memory. Most tests go through runExport,
 * which takes a command line and gives back the status and the printed text. Those that must stop
 * a run or set its memory parse the options with request and call exportTurn with a
 * TurnRunControl. Tests that write files use a temporary directory of their own and compare its
 * listing afterwards, so leftovers count as failures.
 */
#include "exporter.h"
#include "exportrun.h"
#include "filecontents.h"
#include "options.h"
#include "turnexport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string_view>
#include <vector>

namespace kaleido {
namespace {

// Returns a value, so it cannot use ASSERT_TRUE, which returns nothing from the function. A
// refused command line is reported as a failure and the test goes on with default options. The
// views point into args, which outlives the parsing.
ExportOptions request(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    const ParseOutcome parsed = parseExportArguments(views);
    EXPECT_TRUE(parsed.request.has_value()) << parsed.error;
    return parsed.request.value_or(ExportOptions{});
}

// Sorted by name, so expected lists must be in that order too. Hidden files are included so that a
// temporary file left by a run shows up.
QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(TurnOptions, ParseIntoTheRequest) {
    const ExportOptions plain = request({"-o", "a.png"});
    EXPECT_EQ(plain.frames, 1);
    // Keeps the default of one frame apart from an explicit --frames 1, which also gives frames
    // the value 1.
    EXPECT_FALSE(plain.framesGiven);
    EXPECT_FALSE(plain.step.has_value());
    EXPECT_FALSE(plain.reverse);
    EXPECT_FALSE(plain.quiet);

    // Mixes the spellings: a value after a space or an equals sign, the short -q, and a file
    // extension in capitals that must still select GIF.
    const ExportOptions run = request(
        {"--frames", "180", "--step=3", "--reverse", "-q", "--threads", "2", "-o", "t.GIF"});
    EXPECT_EQ(run.format, OutputFormat::Gif);
    EXPECT_EQ(run.frames, 180);
    EXPECT_TRUE(run.framesGiven);
    EXPECT_EQ(run.step, 3);
    EXPECT_TRUE(run.reverse);
    EXPECT_TRUE(run.quiet);
    EXPECT_EQ(run.threads, 2);
}

TEST(TurnOptions, RefuseValuesOutOfRange) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "0"},
        {"--frames", "100001"},
        {"--step", "0"},
        {"--step", "361"},
        {"--threads", "-1"},
        {"--reverse=yes"},
        {"--size", "0x10", "-o", "a.gif"},
    };
    // Copies each case because an output name may be added. Only the last case has three or more
    // entries, and it brings its own -o.
    for (std::vector<std::string> args : cases) {
        if (args.size() < 3) {
            args.insert(args.end(), {"-o", "a.gif"});
        }
        SCOPED_TRACE(args[0] + " " + args[1]);
        const ExportRun outcome = runExport(args);
        EXPECT_EQ(outcome.status, ExitUsage);
        // The message must name the option without its value: --reverse=yes is cut to --reverse.
        // Without an equals sign, find gives npos and substr keeps the whole text.
        EXPECT_NE(outcome.err.find(args[0].substr(0, args[0].find('='))), std::string::npos)
            << outcome.err;
    }
}

TEST(NumberedFiles, HoldTheSamePicturesAsSingleExports) {
    const QTemporaryDir dir;
    const std::string pattern = dir.filePath("f-%02d.json").toStdString();
    const ExportRun outcome = runExport({"--frames", "3", "--turn", "1", "--quiet", "-o", pattern});
    ASSERT_EQ(outcome.status, ExitOk) << outcome.err;
    EXPECT_EQ(filesIn(dir), QStringList({"f-00.json", "f-01.json", "f-02.json"}));
    // No --step is given, so this also fixes the default of one degree backwards: 1, 0, then -1 as
    // 359.
    const char* turns[] = {"1", "0", "359"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const ExportRun single = runExport({"--turn", turns[k], "-o", "-"});
        // The padding to two digits with zeros builds the same name that %02d gives, such as
        // f-01.json. The file must hold exactly what a single export prints to standard output.
        EXPECT_EQ(contents(dir.filePath(QString("f-%1.json").arg(k, 2, 10, QChar('0')))),
                  QByteArray::fromStdString(single.out));
    }
}

TEST(NumberedFiles, OneFrameKeepsAPlainName) {
    const QTemporaryDir dir;
    const std::string plain = dir.filePath("one.svg").toStdString();
    ASSERT_EQ(runExport({"--frames", "1", "-o", plain}).status, ExitOk);
    // A frame number in the name is filled in even for a single frame, and counting starts at 0,
    // hence n0.png.
    const std::string numbered = dir.filePath("n%d.png").toStdString();
    ASSERT_EQ(runExport({"--frames", "1", "-o", numbered}).status, ExitOk);
    EXPECT_EQ(filesIn(dir), QStringList({"n0.png", "one.svg"}));
}

TEST(NumberedFiles, NameErrorsWriteNothing) {
    const QTemporaryDir dir;
    // The last case asks for one frame only, so two frame numbers in a name are refused whatever
    // the length of the run.
    const struct {
        const char* name;
        const char* frames;
        const char* message;
    } cases[] = {
        {"turn.png", "2", "has no frame number; with --frames 2"},
        {"turn-%s.png", "2", "'%s' is not a frame number"},
        {"turn-%d-%d.png", "1", "only one frame number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExportRun outcome =
            runExport({"--frames", c.frames, "-o", dir.filePath(c.name).toStdString()});
        EXPECT_EQ(outcome.status, ExitUsage);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    // Several frames cannot share standard output, so the run is refused before it prints anything
    // there.
    const ExportRun toStdout = runExport({"--frames", "2", "-o", "-"});
    EXPECT_EQ(toStdout.status, ExitUsage);
    EXPECT_EQ(toStdout.out, "");
    EXPECT_TRUE(filesIn(dir).isEmpty());
}

TEST(Interruption, LeavesNoPartialGifAndKeepsTheOldOne) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("turn.gif");
    {
        // The inner block closes the file at its end, so the old text is on disk before the export
        // starts.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the GIF from before");
    }
    std::atomic<bool> stop{false};
    TurnRunControl control(stop);
    // Called with the number of frames written so far. Setting the flag here stops the run at a
    // known point, after 2 of 50 frames, without a real signal or any timing.
    control.afterFrame = [&stop](std::int32_t written) {
        if (written == 2) {
            stop = true;
        }
    };
    std::ostringstream err;
    const int status = exportTurn(
        request({"--frames", "50", "--size", "200x150", "-o", path.toStdString()}), err, control);
    EXPECT_EQ(status, ExitSignalBase + SIGINT);
    EXPECT_NE(err.str().find("stopped; '" + path.toStdString() + "' was not written"),
              std::string::npos)
        << err.str();
    // The name alone would not show whether the old file was replaced, so the next line checks its
    // bytes as well.
    EXPECT_EQ(filesIn(dir), QStringList({"turn.gif"}));
    EXPECT_EQ(contents(path), "the GIF from before");
}

TEST(Interruption, KeepsTheNumberedFilesAlreadyWritten) {
    const QTemporaryDir dir;
    std::atomic<bool> stop{false};
    TurnRunControl control(stop);
    control.afterFrame = [&stop](std::int32_t written) {
        if (written == 3) {
            stop = true;
        }
    };
    std::ostringstream err;
    const std::string pattern = dir.filePath("f%d.png").toStdString();
    const int status = exportTurn(request({"--frames", "40", "-o", pattern}), err, control);
    EXPECT_EQ(status, ExitSignalBase + SIGINT);
    // Unlike a GIF, each numbered file is complete by itself, so those written before the stop
    // remain. Three files counted from 0 end at f2.
    EXPECT_EQ(filesIn(dir), QStringList({"f0.png", "f1.png", "f2.png"}));
    EXPECT_NE(err.str().find("3 of 40 files written"), std::string::npos) << err.str();
}

TEST(NumberedFiles, AnExplicitSingleFrameWritesWhatTheDefaultWrites) {
    // A percent sign that starts no frame number stays in the name as it is, and so does a doubled
    // one: 50%%.svg keeps both signs.
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        {"plain.png", "plain.png"}, {"100%.png", "100%.png"},      {"50%%.svg", "50%%.svg"},
        {"x-%d.png", "x-0.png"},    {"y-%03d.json", "y-000.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir dir;
        const std::string name = dir.filePath(c.name).toStdString();
        const ExportRun explicitOne = runExport({"--frames", "1", "-o", name});
        ASSERT_EQ(explicitOne.status, ExitOk) << explicitOne.err;
        EXPECT_EQ(filesIn(dir), QStringList{c.written});
        const QByteArray numbered = contents(dir.filePath(c.written));
        // Only names without a frame number are exported again without --frames. The string_view
        // makes this compare the text; two plain pointers would compare addresses.
        if (std::string_view(c.name) == c.written) {
            // Removed first, so that the file compared below can only come from the second run.
            ASSERT_TRUE(QFile::remove(dir.filePath(c.written)));
            ASSERT_EQ(runExport({"-o", name}).status, ExitOk);
            EXPECT_EQ(filesIn(dir), QStringList{c.written});
            EXPECT_EQ(contents(dir.filePath(c.written)), numbered);
        }
    }
}

TEST(FrameMemory, RefusesAFrameThatDoesNotFit) {
    const QTemporaryDir dir;
    const std::string path = dir.filePath("big.gif").toStdString();
    std::atomic<bool> stop{false};
    TurnRunControl control(stop);
    // 2 to the power 30 bytes are the 1024 MiB in the message. The frame has 16384 x 16384 =
    // 268435456 pixels, and the 3072 MiB it is said to need come to 12 bytes for each.
    control.memoryAvailable = std::int64_t{1} << 30;
    std::ostringstream err;
    const int status =
        exportTurn(request({"--frames", "2", "--size", "16384x16384", "-o", path}), err, control);
    // The size itself passes the option parser, so this ends as a failed write and not as a usage
    // error.
    EXPECT_EQ(status, ExitWriteFailed);
    EXPECT_NE(err.str().find("a 16384x16384 frame needs about 3072 MiB, more than the 1024 MiB"),
              std::string::npos)
        << err.str();
    EXPECT_TRUE(filesIn(dir).isEmpty());
}

// Qt refuses a picture this wide before it asks for any memory, so the
// frame fails as one without memory would, whatever the machine has.
constexpr std::int32_t UnpaintableWidth = std::int32_t{1} << 26;

TEST(FrameMemory, AFrameWithoutMemoryEndsTheRunAndLeavesNothing) {
    const struct {
        const char* name;
        const char* output;
    } cases[] = {{"GIF", "turn.gif"}, {"numbered PNGs", "turn-%d.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir dir;
        const QString earlier = dir.filePath("turn.gif");
        {
            QFile old(earlier);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the GIF from before");
        }
        // Parsed with a small size first; the width is replaced afterwards, so the option parser
        // never sees the huge value.
        ExportOptions asked = request(
            {"--frames", "3", "--size", "10x1", "-o", dir.filePath(c.output).toStdString()});
        asked.settings.width = UnpaintableWidth;
        std::atomic<bool> stop{false};
        TurnRunControl control(stop);
        control.memoryAvailable = std::int64_t{1} << 50; // the check lets it through
        std::ostringstream err;
        // Silent keeps progress text out of err, which is compared as a whole below.
        const int status = exportTurn(asked, err, control, ProgressStyle::Silent);
        EXPECT_EQ(status, ExitWriteFailed);
        EXPECT_EQ(err.str(),
                  "kaleidozyklus-export: cannot make a 67108864x1 picture: out of memory\n");
        // In the GIF case this is the old target, still in place. In the PNG case it is a
        // bystander, and the list shows that no turn-0.png was left.
        EXPECT_EQ(filesIn(dir), QStringList({"turn.gif"}));
        EXPECT_EQ(contents(earlier), "the GIF from before");
    }
}

} // namespace
} // namespace kaleido
