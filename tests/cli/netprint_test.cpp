// The paper net's PDF as a printer gets it: the real program, with the
// user's language in its environment, read back by poppler's pdfinfo,
// pdftoppm and pdftotext. Skipped where those are missing.
#include "shellrun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// The language is set through env for this one command, so the languages of the machine running
// the test do not matter. Both arguments go to the shell unquoted: one string can then carry
// several options, and callers must quote the paths in it themselves.
Shell exportNet(const std::string& language, const std::string& arguments) {
    return shell("env LANGUAGE=" + language + " " + quoted(KALEIDO_EXPORTER_PATH) +
                 " --rigid --net " + arguments);
}

// The longest run of dark pixels along a row of rows [top, bottom) of a
// grey PGM file.
int longestDarkRun(const std::string& path, int top, int bottom) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // One single whitespace character divides the PGM header from its pixels. Skipping whitespace
    // with >> here could swallow pixels whose value happens to be 10 or 32 and shift the whole
    // picture.
    in.get();
    const std::vector<unsigned char> pixels{std::istreambuf_iterator<char>(in), {}};
    // The size check keeps the indexing below inside the vector. The -1 lies far from any expected
    // length, so a missing or cut picture fails the caller's comparison instead of looking like a
    // page without a bar.
    if (magic != "P5" || pixels.size() < static_cast<std::size_t>(width) * height) {
        return -1;
    }
    int longest = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            // The run starts again at 0 on a light pixel and on each new row, so dark pixels count
            // together only when they touch within one row.
            run = pixels[static_cast<std::size_t>(y) * width + x] < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

TEST(NetPrint, TrueToSizeOnEveryPage) {
    if (!popplerThere()) {
        GTEST_SKIP() << "poppler's pdfinfo, pdftoppm and pdftotext are not installed";
    }
    const struct {
        const char* arguments;
        const char* pageSize;
        // The same height as in pageSize, in millimetres: 841.89 points / 72 * 25.4 = 297.0, and
        // 792 / 72 * 25.4 = 279.4.
        double heightMm;
        bool onePage;
    } cases[] = {
        {"--count 6", "595.276 x 841.89 pts", 297.0, true},
        {"--count 8", "595.276 x 841.89 pts", 297.0, true},
        {"--count 14 --paper letter", "612 x 792 pts", 279.4, true},
        {"--count 20 --hinge-mm 80", "595.276 x 841.89 pts", 297.0, false},
    };
    const QTemporaryDir dir;
    // Every case writes to these same two paths. The fatal status checks below matter for that
    // reason: after a failed run, the files of the case or page before would be measured instead.
    const std::string pdf = dir.filePath("net.pdf").toStdString();
    const std::string picture = dir.filePath("page").toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Shell made = exportNet("de", std::string(c.arguments) + " -o " + quoted(pdf));
        ASSERT_EQ(made.status, 0) << made.output;
        EXPECT_EQ(made.output, "");
        const Shell info = shell("pdfinfo " + quoted(pdf));
        ASSERT_EQ(info.status, 0) << info.output;
        std::smatch pages;
        // The match refers into info.output, so info has to outlive pages.
        ASSERT_TRUE(std::regex_search(info.output, pages, std::regex("Pages: +([0-9]+)")));
        const int count = std::stoi(pages[1]);
        EXPECT_EQ(count == 1, c.onePage) << count << " pages";
        // Without a page range pdfinfo reports the size of the first page alone. With one it
        // prints a size line per page, and as many matches as pages show that none has another
        // paper size.
        const Shell sizes = shell("pdfinfo -f 1 -l " + std::to_string(count) + " " + quoted(pdf));
        const std::regex size(std::string("size: +") + c.pageSize);
        EXPECT_EQ(
            std::distance(std::sregex_iterator(sizes.output.begin(), sizes.output.end(), size),
                          std::sregex_iterator()),
            count)
            << sizes.output;
        // At 254 dots per inch a millimetre is 10 pixels: the bar at the foot
        // of each page is 500 long, the line it stands on the lowest 6 mm.
        for (int page = 1; page <= count; ++page) {
            SCOPED_TRACE(::testing::Message() << "page " << page);
            const std::string one = std::to_string(page);
            // With -singlefile the picture's name gets no page number, so each page lands in the
            // same .pgm file that is measured next.
            ASSERT_EQ(shell("pdftoppm -r 254 -gray -singlefile -f " + one + " -l " + one + " " +
                            quoted(pdf) + " " + quoted(picture))
                          .status,
                      0);
            // For A4 this is 10 * (297 - 10) = 2870, so rows 2810 to 2869 of about 2970 are
            // searched. The last 10 mm of the page stay out of the search.
            const int bottom = static_cast<int>(10.0 * (c.heightMm - 10.0));
            // The slack of 2 pixels is 0.2 mm on a bar of 50 mm, enough for softened ends but not
            // for a page scaled by one per cent, which would be 5 pixels off.
            EXPECT_NEAR(longestDarkRun(picture + ".pgm", bottom - 60, bottom), 500, 2);
        }
    }
}

TEST(NetPrint, TheGuideInTheUsersLanguage) {
    if (!popplerThere()) {
        GTEST_SKIP() << "poppler's pdfinfo, pdftoppm and pdftotext are not installed";
    }
    const struct {
        // LANGUAGE is a list in order of preference, parted by colons. "en_GB:de" must give
        // English and "de_DE:en" German: the first entry wins, and a region falls back to its
        // plain language.
        const char* language;
        const char* words;
    } cases[] = {
        {"en_GB:de", "Print at actual size"},
        {"en", "Cut along the solid lines."},
        {"de_DE:en", "In Originalgröße drucken"},
        {"fr", "Entlang der durchgezogenen Linien ausschneiden."},
    };
    const QTemporaryDir dir;
    const std::string pdf = dir.filePath("net.pdf").toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_EQ(exportNet(c.language, "--count 10 -o " + quoted(pdf)).status, 0);
        // The final "-" sends the text to standard output. UTF-8 is asked for because the expected
        // words hold ö and ß, which are compared byte by byte. The words must also stand on one
        // line, since a line break inside them would defeat the search.
        const Shell text = shell("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
        EXPECT_NE(text.output.find(c.words), std::string::npos) << text.output;
    }
}

// With SOURCE_DATE_EPOCH the same settings give the same file, run after
// run and in any time zone, dated that instant; poppler still reads it.
TEST(NetPrint, TheSameSettingsGiveTheSameFileWithSourceDateEpoch) {
#ifdef _WIN32
    GTEST_SKIP() << "the time zone and the date are set through a POSIX shell's env";
#endif
    const QTemporaryDir dir;
    // At the chosen instant Kolkata is 5:30 hours ahead of UTC, already on the next day, and New
    // York 5 hours behind, so a date in local time would change the bytes. UTC comes twice to
    // compare two runs with equal settings as well.
    const char* zones[] = {"UTC", "Asia/Kolkata", "America/New_York", "UTC"};
    std::vector<std::string> files;
    for (const char* zone : zones) {
        // The number of files read so far gives the name, 0.pdf to 3.pdf. As the names differ, the
        // comparison also fails if the output path finds its way into the file.
        const std::string pdf = dir.filePath(QString::number(files.size()) + ".pdf").toStdString();
        const Shell made =
            shell("env TZ=" + std::string(zone) + " SOURCE_DATE_EPOCH=1700000000 LANGUAGE=en " +
                  quoted(KALEIDO_EXPORTER_PATH) + " --rigid --net --count 6 -q -o " + quoted(pdf));
        ASSERT_EQ(made.status, 0) << made.output;
        std::ifstream in(pdf, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const std::string& file : files) {
        EXPECT_EQ(file, files.front());
    }
    // 1700000000 seconds after the start of 1970 is 2023-11-14 22:13:20 UTC. Looking in the first
    // file is enough, because the loop above compares the others with it.
    EXPECT_NE(files.front().find("/CreationDate (D:20231114221320Z)"), std::string::npos);
    if (popplerThere()) {
        const Shell info = shell("pdfinfo " + quoted(dir.filePath("1.pdf").toStdString()));
        EXPECT_EQ(info.status, 0) << info.output;
        EXPECT_NE(info.output.find("Pages:           1"), std::string::npos) << info.output;
        EXPECT_EQ(info.output.find("Syntax Error"), std::string::npos) << info.output;
    }
}

} // namespace
} // namespace kaleido
