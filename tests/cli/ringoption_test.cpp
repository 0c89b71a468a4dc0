// --ring classic|rigid|moebius: the ring in every format and in runs, its
// agreement with --rigid, and a clear refusal for a count without a ring.
#include "exportrun.h"
#include "moebiusring.h"
#include "options.h"
#include "ringjson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// A file that cannot be opened reads as empty, and two such files would compare equal. The tests
// below therefore assert that an export succeeded before they compare its file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the arguments by value because it appends an output name to them. A refused command line
// gives an empty optional, which equals no ring, so a caller's comparison fails instead of reading
// a missing request.
std::optional<RingModel> parsedRing(std::vector<std::string_view> args) {
    args.insert(args.end(), {"-o", "r.png"});
    const ParseOutcome parsed = parseExportArguments(args);
    return parsed.request ? std::optional(parsed.request->settings.ring) : std::nullopt;
}

// With no option the ring is classic. --rigid may stand before or after a --ring that agrees with
// it, and of two --ring options the last one wins. The rigid cases give no count, so the default
// count must be one that has a rigid ring.
TEST(RingOption, NamesTheRingAloneOrWithAnAgreeingRigid) {
    const struct {
        std::vector<std::string_view> args;
        RingModel ring;
    } cases[] = {
        {{}, RingModel::Classic},
        {{"--ring", "classic"}, RingModel::Classic},
        {{"--ring=rigid"}, RingModel::Rigid},
        {{"--ring", "rigid", "--rigid"}, RingModel::Rigid},
        {{"--rigid", "--ring", "rigid"}, RingModel::Rigid},
        {{"--ring", "moebius", "--count", "7"}, RingModel::Moebius},
        {{"--ring", "rigid", "--ring", "moebius", "--count", "9"}, RingModel::Moebius},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(parsedRing(c.args), c.ring);
    }
}

TEST(RingOption, RefusesInOneLineAndWritesNothing) {
    const QTemporaryDir dir;
    // The cases cover contradicting options in both orders, a ring name in the wrong case, an
    // empty and a missing name, and counts without a ring. For Moebius, 6 and 23 lie just outside
    // the range, and -7 would pass if its sign were lost.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--ring", "moebius", "--rigid"}, "--rigid and --ring moebius name two rings; give one"},
        {{"--rigid", "--ring", "classic"}, "--rigid and --ring classic name two rings; give one"},
        {{"--ring", "Moebius"}, "--ring: 'Moebius' is not classic, rigid or moebius"},
        {{"--ring", ""}, "--ring: '' is not classic, rigid or moebius"},
        {{"--ring"}, "--ring: missing value"},
        {{"--ring", "moebius", "--count", "6"}, "a Moebius ring needs a count from 7 to 22, got 6"},
        {{"--ring", "moebius", "--count", "23"},
         "a Moebius ring needs a count from 7 to 22, got 23"},
        {{"--ring", "moebius", "--count", "-7"},
         "a Moebius ring needs a count from 7 to 22, got -7"},
        {{"--ring", "moebius", "--count", "0"}, "a Moebius ring needs a count from 7 to 22, got 0"},
        {{"--ring", "rigid", "--count", "7"},
         "a rigid ring needs an even count from 6 to 22, got 7"},
    };
    for (const auto& c : cases) {
        for (const char* name : {"r.png", "r.json", "r.gif", "r.obj", "r.svg"}) {
            SCOPED_TRACE(testing::PrintToString(c.args) + name);
            std::vector<std::string> args = c.args;
            // The output goes in front because the case that is only --ring needs that option to
            // stay last. With -o appended, something would follow it and the value would no longer
            // be missing.
            args.insert(args.begin(), {"-o", dir.filePath(name).toStdString()});
            const ExportRun run = runExport(args);
            EXPECT_EQ(run.status, ExitUsage);
            // The whole error text is compared, so a second line, a usage text or a progress
            // message would fail the test as well.
            EXPECT_EQ(run.err, "kaleidozyklus-export: " + c.message + "\n");
        }
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Reads the number after the first place where the key stands in quotes. A missing key gives 0.0,
// and so does text that is not a number, because from_chars then leaves value as it was.
double jsonNumber(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) {
        return 0.0;
    }
    // The 4 counts the two quotes, the colon and the space around the key: for modulus, 7 + 4 = 11
    // characters lie between the match and the number.
    const char* begin = json.data() + at + key.size() + 4;
    double value = 0.0;
    std::from_chars(begin, json.data() + json.size(), value);
    return value;
}

// The JSON names the ring and gives its twist and modulus; the twists are
// the published critical angles.
TEST(MoebiusExport, TheJsonSaysSoWithTheTwistAndTheModulus) {
    const struct {
        int count;
        double twistDegrees;
    } cases[] = {{7, 72.819161188173}, {9, 54.1826401942}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const std::string count = std::to_string(c.count);
        const ExportRun run =
            runExport({"--ring", "moebius", "--count", count, "--turn", "33", "-o", "-"});
        ASSERT_EQ(run.status, ExitOk) << run.err;
        EXPECT_NE(run.out.find(R"({"settings": {"ring": "moebius", "twistDegrees": )"),
                  std::string::npos);
        // The expected angles are written with 10 and 12 decimals, so their own rounding stays far
        // below the tolerance of 1e-9.
        EXPECT_NEAR(jsonNumber(run.out, "twistDegrees"), c.twistDegrees, 1e-9);
        // Compared exactly, unlike the twist: the JSON must print enough digits for the number to
        // read back as the same double.
        EXPECT_EQ(jsonNumber(run.out, "modulus"), moebiusRingModulus(c.count));

        expectJsonOfRing(run.out, RingModel::Moebius, c.count, 33);
    }
    // The other rings have no twist to give.
    for (const char* ring : {"classic", "rigid"}) {
        // 8 is a count that both the classic and the rigid ring accept, so one command line serves
        // for both.
        const ExportRun run = runExport({"--ring", ring, "--count", "8", "-o", "-"});
        EXPECT_EQ(run.out.find("twistDegrees"), std::string::npos) << ring;
        EXPECT_EQ(run.out.find("modulus"), std::string::npos) << ring;
    }
}

TEST(MoebiusExport, TheObjNamesTheOptions) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("r.obj");
    ASSERT_EQ(runExport({"--ring", "moebius", "--count", "7", "-o", path.toStdString()}).status,
              ExitOk);
    const QByteArray obj = contents(path);
    EXPECT_TRUE(obj.startsWith("# kaleidozyklus-export --ring moebius --count 7 "));
    // Two vertices and four faces for each of the 7 tetrahedra give 14 and 28. The newline in the
    // pattern counts only lines that begin with the letter, and it works for the first such line
    // because the header comment stands before it.
    EXPECT_EQ(obj.count("\nv "), 14);
    EXPECT_EQ(obj.count("\nf "), 28);
}

// Every format draws from the same scene: a run holds the Moebius ring at
// each of its turns, unlike the classic ring of the same count.
TEST(MoebiusExport, RunsHoldTheSamePicturesAsSingleExports) {
    const QTemporaryDir dir;
    for (const char* format : {"png", "svg"}) {
        SCOPED_TRACE(format);
        // The %d is left in the name for the exporter to fill in. Both formats write to the same
        // directory, and their extensions keep the files apart.
        const std::string pattern = dir.filePath(QString("m-%d.") + format).toStdString();
        const ExportRun run =
            runExport({"--ring", "moebius", "--count", "8", "--frames", "3", "--step", "40",
                       "--turn", "30", "--size", "240x200", "-q", "-o", pattern});
        ASSERT_EQ(run.status, ExitOk) << run.err;
        // The turns that a step of 40 gives from 30, going backwards and wrapping at 360: 30, -10
        // as 350, and 310.
        const char* turns[] = {"30", "350", "310"};
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const QString single = dir.filePath(QString("single-%1.").arg(k) + format);
            ASSERT_EQ(runExport({"--ring", "moebius", "--count", "8", "--turn", turns[k], "--size",
                                 "240x200", "-o", single.toStdString()})
                          .status,
                      ExitOk);
            // Frame k of the run must equal, byte for byte, the export made alone at the k-th
            // turn, so nothing may carry over from one frame to the next.
            EXPECT_EQ(contents(dir.filePath(QString("m-%1.").arg(k) + format)), contents(single));
        }
        const QString plain = dir.filePath(QString("plain.") + format);
        ASSERT_EQ(runExport({"--count", "8", "--turn", "30", "--size", "240x200", "-o",
                             plain.toStdString()})
                      .status,
                  ExitOk);
        // m-0 is the frame at turn 30, the turn of the plain picture, so the ring is the only
        // setting that differs.
        EXPECT_NE(contents(plain), contents(dir.filePath(QString("m-0.") + format)));
    }
}

TEST(MoebiusExport, AGifOfTheMoebiusRingTurns) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("m.gif");
    // 7 is odd and the smallest count with a Moebius ring; a rigid ring would refuse it.
    const ExportRun run = runExport({"--ring", "moebius", "--count", "7", "--frames", "6", "--size",
                                     "160x120", "-q", "-o", path.toStdString()});
    ASSERT_EQ(run.status, ExitOk) << run.err;
    EXPECT_TRUE(contents(path).startsWith("GIF89a"));
}

} // namespace
} // namespace kaleido
