// --ring moebius --net: the Moebius ring's paper net in every net format,
// its guide, and a count without a ring refused.
#include "exportrun.h"
#include "netguide.h"
#include "netjson.h"
#include "netpage.h"
#include "papernet.h"
#include "ringmodel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaleido {
namespace {

// A file that can't be opened reads as empty, so the checks on its start or its text fail instead
// of needing a separate existence check.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The JSON is the layout the PDF prints, the same in every pose.
TEST(MoebiusNet, TheJsonIsThePrintedLayout) {
    // 7 and 22 are the ends of the range a Moebius ring accepts. The case with --turn and
    // --elevation has no fields for them: the expected net is computed without either, so equality
    // shows that they don't reach the layout.
    const struct {
        std::vector<std::string> args;
        int count;
        Paper paper;
        double hinge; // 0: the largest
    } cases[] = {
        {{"--count", "7"}, 7, PaperA4, 0},
        {{"--count", "9", "--paper", "letter"}, 9, PaperLetter, 0},
        {{"--count", "16", "--hinge-mm", "40", "--turn", "77", "--elevation", "10"},
         16,
         PaperA4,
         40},
        {{"--count", "22", "--hinge-mm", "60"}, 22, PaperA4, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> args{"--ring", "moebius", "--net"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // With "-" as the output the JSON arrives in run.out, and no file is needed.
        args.insert(args.end(), {"-o", "-"});
        const ExportRun run = runExport(args);
        ASSERT_EQ(run.status, ExitOk) << run.err;
        KaleidoModel model;
        // The same 120 and 0 serve every case, also the one run with --turn 77.
        ASSERT_TRUE(buildRing(model, {RingModel::Moebius, c.count, 120, 0}));
        const NetReserve reserve = netPageReserve({RingModel::Moebius, c.count}, c.paper);
        // The largest hinge depends on the space the reserve leaves on the paper, so the same
        // reserve must go into this call and into the layout below. A case with 40 skips the
        // search and lays out 40 mm hinges directly.
        const double hinge = c.hinge > 0 ? c.hinge : largestHingeMm(model, c.paper, reserve);
        const auto net = layoutPaperNet(model, c.paper, hinge, reserve);
        ASSERT_TRUE(net);
        EXPECT_EQ(run.out, netToJson(*net));
        // Not the rigid ring's net, which an even count also has.
        if (c.count % 2 == 0) {
            std::vector<std::string> rigid = args;
            // The first two arguments are "--ring" and "moebius". Replacing them with "--rigid"
            // keeps the rest, so for 16 the second run is --rigid --net --count 16 --hinge-mm 40
            // and so on, and only the kind of ring differs.
            rigid.erase(rigid.begin(), rigid.begin() + 2);
            rigid.insert(rigid.begin(), "--rigid");
            EXPECT_NE(runExport(rigid).out, run.out);
        }
    }
}

TEST(MoebiusNet, ThePdfAndTheSvgAreWritten) {
    const QTemporaryDir dir;
    // One odd and one even count; the rigid ring accepts only even ones.
    for (const char* count : {"7", "12"}) {
        SCOPED_TRACE(count);
        const QString pdf = dir.filePath(QString("m%1.pdf").arg(count));
        const QString svg = dir.filePath(QString("m%1.svg").arg(count));
        for (const QString& path : {pdf, svg}) {
            const ExportRun run = runExport(
                {"--ring", "moebius", "--count", count, "--net", "-o", path.toStdString()});
            ASSERT_EQ(run.status, ExitOk) << run.err;
        }
        EXPECT_TRUE(contents(pdf).startsWith("%PDF-"));
        const std::string text = contents(svg).toStdString();
        // 210 by 297 is A4 in millimetres, the paper used when --paper is not given.
        EXPECT_NE(text.find("viewBox=\"0 0 210 297\""), std::string::npos);
        EXPECT_NE(text.find(">50 mm</text>"), std::string::npos);
    }
}

TEST(MoebiusNet, ACountWithoutARingIsRefused) {
    const QTemporaryDir dir;
    // 6 and 23 lie just outside the accepted range of 7 to 22. The whole error text is compared,
    // so it must end with the count and a single newline, as in "got 6".
    for (const char* count : {"6", "23"}) {
        const ExportRun run = runExport({"--ring", "moebius", "--net", "--count", count, "-o",
                                         dir.filePath("n.pdf").toStdString()});
        EXPECT_EQ(run.status, ExitUsage);
        EXPECT_EQ(run.err, std::string("kaleidozyklus-export: a Moebius ring needs a count from 7 "
                                       "to 22, got ") +
                               count + "\n");
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The guide names the ring, says that its closing join comes back reversed
// and that it turns inside out; the rest is the rigid ring's.
TEST(MoebiusNet, TheGuideSaysWhatIsSpecial) {
    const struct {
        GuideLanguage language;
        const char* name;
        const char* reversed;
        const char* eversion;
    } cases[] = {
        {GuideLanguage::German, "Möbius", "umgedreht", "von innen nach außen"},
        {GuideLanguage::English, "Möbius", "reversed", "inside out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reversed);
        // Both guides get the same count, so their differences come from the kind of ring alone.
        // The exporter would refuse a rigid ring of 9, but the guide is asked for directly and no
        // ring is built here.
        const NetGuide moebius = netGuide(c.language, {RingModel::Moebius, 9});
        const NetGuide rigid = netGuide(c.language, {RingModel::Rigid, 9});
        EXPECT_NE(moebius.title.find(c.name), std::string::npos);
        EXPECT_NE(moebius.title.find('9'), std::string::npos);
        // This has to stop the test on a mismatch, because the loop below indexes the Moebius
        // steps by the rigid guide's size.
        ASSERT_EQ(moebius.steps.size(), rigid.steps.size());
        EXPECT_NE(moebius.steps.back().text.find(c.reversed), std::string::npos);
        EXPECT_NE(moebius.note.find(c.eversion), std::string::npos);
        // The bound leaves out the last step, the closing join checked above. With five steps, k
        // would run from 0 to 3.
        for (std::size_t k = 0; k + 1 < rigid.steps.size(); ++k) {
            EXPECT_EQ(moebius.steps[k].text, rigid.steps[k].text);
        }
        // Without this, a title that named both rings alike would still pass the check for the
        // name.
        EXPECT_EQ(rigid.title.find(c.name), std::string::npos);
    }
}

} // namespace
} // namespace kaleido
