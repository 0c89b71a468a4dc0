/*
 * Checks how the exporter's command line becomes a request, without starting the program. Each
 * test hands a list of words to the parser and looks at the outcome: a request with settings,
 * output and format on success, or else an error text. Tables of cases cover number syntax and
 * ranges, the choice of format by file name, and the GNU habits of joined short options and "--".
 * The last test compares the table of options with the help text and measures the width of its
 * lines.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// Takes a vector so that the tests can pass the words as a braced list. The words are views and
// are not copied, so the text behind them must outlive the call; here it is string literals.
ParseOutcome parse(std::vector<std::string_view> args) {
    return parseExportArguments(args);
}

TEST(ExportOptions, DefaultsAreTheWindowsStartPicture) {
    // An output has to be given even here, since its absence is an error of its own; everything
    // else is left to the defaults.
    const ParseOutcome r = parse({"-o", "x.png"});
    ASSERT_TRUE(r.request) << r.error;
    const ExportSettings& s = r.request->settings;
    EXPECT_EQ(s.count, 12);
    EXPECT_EQ(s.elevation, 60);
    EXPECT_EQ(s.edge, 120);
    EXPECT_EQ(s.turn, 0);
    EXPECT_EQ(s.zoom, 0);
    EXPECT_EQ(s.width, 793);
    EXPECT_EQ(s.height, 669);
    EXPECT_EQ(r.request->format, OutputFormat::Png);
}

TEST(ExportOptions, ReadsEveryOptionInBothSpellings) {
    // Mixes "--name value" with "--name=value" and uses values at the ends of their ranges: the
    // smallest and largest 32-bit integers, and 16384, the largest side a picture may have. The
    // plus sign and the upper-case extension must be accepted too.
    const ParseOutcome r =
        parse({"--count", "-2147483648", "--elevation=+90", "--edge", "0", "--turn", "2147483647",
               "--zoom=-10000", "--size", "1x16384", "--output", "Out.SVG"});
    ASSERT_TRUE(r.request) << r.error;
    const ExportSettings& s = r.request->settings;
    // Written as a difference because 2147483648 does not fit a 32-bit int, so the smallest value
    // has no plain literal of that type.
    EXPECT_EQ(s.count, -2147483647 - 1);
    EXPECT_EQ(s.elevation, 90);
    EXPECT_EQ(s.edge, 0);
    EXPECT_EQ(s.turn, 2147483647);
    EXPECT_EQ(s.zoom, -10000);
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 16384);
    EXPECT_EQ(r.request->format, OutputFormat::Svg);
}

TEST(ExportOptions, FormatFollowsTheExtension) {
    // What counts is the text after the last dot of the file name itself, in either case.
    // "dir.png/file" has its dot in the folder and "png" has none, so neither has a format, and in
    // "a.png.tmp" the last extension decides. "-" has no extension and stands for JSON.
    const std::vector<std::pair<std::string_view, std::optional<OutputFormat>>> cases{
        {"a.png", OutputFormat::Png}, {"dir.v2/a.JSON", OutputFormat::Json},
        {"a.obj", OutputFormat::Obj}, {"a.svg", OutputFormat::Svg},
        {"-", OutputFormat::Json},    {"a.bmp", std::nullopt},
        {"png", std::nullopt},        {"dir.png/file", std::nullopt},
        {"a.png.tmp", std::nullopt},  {"net.Pdf", OutputFormat::Pdf},
    };
    for (const auto& [path, format] : cases) {
        EXPECT_EQ(formatForPath(path), format) << path;
    }
}

TEST(ExportOptions, HelpAndVersionNeedNoOutput) {
    EXPECT_TRUE(parse({"--help"}).request->help);
    EXPECT_TRUE(parse({"-h"}).request->help);
    EXPECT_TRUE(parse({"--version"}).request->version);
}

// A command line that must be refused. The text is searched for inside the message, so a row may
// give just the part that matters to it.
struct BadCase {
    std::vector<std::string_view> args;
    std::string mentions; // the message must name the option and the problem
};

TEST(ExportOptions, BadInputGetsOneClearMessage) {
    // Numbers must be plain decimals without spaces. 2147483648 is one past the largest 32-bit
    // integer and is reported as out of range, not as malformed. "0x10" fails in two ways: as a
    // count it is not a number, but as a size it means width 0 and height 10, which a PNG cannot
    // have. Control characters in an argument come back escaped, a newline as \x0a.
    const std::vector<BadCase> cases{
        {{"--count", "abc", "-o", "x.png"}, "--count: 'abc' is not a whole number"},
        {{"--count", "1.5", "-o", "x.png"}, "--count: '1.5' is not a whole number"},
        {{"--count", "", "-o", "x.png"}, "--count: '' is not a whole number"},
        {{"--count", " 5", "-o", "x.png"}, "not a whole number"},
        {{"--count", "5 ", "-o", "x.png"}, "not a whole number"},
        {{"--count", "+-5", "-o", "x.png"}, "not a whole number"},
        {{"--count", "0x10", "-o", "x.png"}, "not a whole number"},
        {{"--edge", "2147483648", "-o", "x.png"}, "--edge: '2147483648' is out of range"},
        {{"--turn", "-2147483649", "-o", "x.png"}, "--turn: '-2147483649' is out of range"},
        {{"--zoom", "99999999999999999999", "-o", "x.png"}, "--zoom: "},
        {{"--size", "800", "-o", "x.png"}, "--size: expected WIDTHxHEIGHT"},
        {{"--size", "16385x10", "-o", "x.png"},
         "--size width: '16385' is out of range (0 to 16384)"},
        {{"--size", "10x-1", "-o", "x.png"}, "--size height: '-1' is out of range"},
        {{"--size", "x10", "-o", "x.png"}, "--size width: '' is not a whole number"},
        {{"--size", "0x10", "-o", "x.png"}, "a PNG needs a width and height of at least 1"},
        {{"--size", "10x0", "-o", "x.png"}, "a PNG needs a width and height of at least 1"},
        {{"--count"}, "--count: missing value"},
        {{"-o"}, "-o: missing value"},
        {{"--frobnicate", "-o", "x.png"}, "unknown option '--frobnicate'"},
        {{"-x", "-o", "x.png"}, "unknown option '-x'"},
        {{"picture.png"}, "unexpected argument 'picture.png'"},
        {{"two\nlines\x01"}, "unexpected argument 'two\\x0alines\\x01'"},
        {{"--help=yes"}, "--help: takes no value"},
        {{"--count", "5"}, "no output file given"},
        {{"-o", ""}, "no output file given"},
        {{"-o", "x.bmp"}, "'x.bmp' has an unknown extension"},
        {{"-o", "x"}, "unknown extension"},
    };
    for (const auto& c : cases) {
        const ParseOutcome r = parse(c.args);
        EXPECT_FALSE(r.request) << c.mentions;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "got: " << r.error << "\nwanted: " << c.mentions;
        // This holds for the argument with a newline in it as well, which is why the parser has to
        // escape what it quotes.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(ExportOptions, ZeroSizedSurfacesAreFineForTextFormats) {
    // The same kind of size is refused for a PNG, so the check on empty surfaces must know the
    // format, wherever --size and -o stand on the line.
    for (std::string_view out : {"a.svg", "a.json", "a.obj", "-"}) {
        EXPECT_TRUE(parse({"--size", "0x0", "-o", out}).request) << out;
    }
}

// The two flags come last and default to false, so that rows which do not expect them can leave
// them out.
struct GnuCase {
    std::vector<std::string_view> args;
    std::string output;
    bool quiet = false;
    bool help = false;
};

TEST(ExportOptions, FollowsTheGnuConventions) {
    // In a group of short options, -q takes no value and lets the next letter follow, while -o
    // takes the rest of the word or, if nothing is left, the next word. So "-qoring.png" is quiet
    // with output ring.png. After -o even "-x.png" is a value, and after "--" it is a file name.
    // With -h no output is needed.
    const std::vector<GnuCase> cases{
        {{"-oring.png"}, "ring.png"},        {{"-qo", "ring.png"}, "ring.png", true},
        {{"-qoring.png"}, "ring.png", true}, {{"-o-"}, "-"},
        {{"-o", "-x.png"}, "-x.png"},        {{"--output=-x.png"}, "-x.png"},
        {{"--", "-x.png"}, "-x.png"},        {{"-q", "--", "--count.png"}, "--count.png", true},
        {{"-o", "a.png", "--"}, "a.png"},    {{"-qh"}, "", true, true},
        {{"-hq"}, "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ParseOutcome r = parse(c.args);
        ASSERT_TRUE(r.request) << r.error;
        EXPECT_EQ(r.request->output, c.output);
        EXPECT_EQ(r.request->quiet, c.quiet);
        EXPECT_EQ(r.request->help, c.help);
    }
}

TEST(ExportOptions, ANegativeValueIsNotAnOption) {
    // The word after an option that needs a value belongs to it even when it starts with a dash;
    // otherwise "-3" would be looked up as a short option.
    const ParseOutcome r = parse({"--zoom", "-3", "--turn=-5", "-o", "a.svg"});
    ASSERT_TRUE(r.request) << r.error;
    EXPECT_EQ(r.request->settings.zoom, -3);
    EXPECT_EQ(r.request->settings.turn, -5);
}

TEST(ExportOptions, MisusedConventionsGetOneClearMessage) {
    // An unknown letter in a group is named alone: "-qx" complains about '-x'. After "--" the
    // first word is the output, so a second one is unexpected, and together with -o there are two
    // outputs. "--count" after "--" is a file name, and one without an extension.
    const std::vector<BadCase> cases{
        {{"-qx", "-o", "x.png"}, "unknown option '-x'"},
        {{"-qo"}, "-o: missing value"},
        {{"-o", "a.png", "--", "b.png"}, "two output files: 'a.png' and 'b.png'"},
        {{"--", "a.png", "b.png"}, "unexpected argument 'b.png'"},
        {{"--", "--count"}, "'--count' has an unknown extension"},
        {{"-", "-o", "a.png"}, "unexpected argument '-'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        const ParseOutcome r = parse(c.args);
        EXPECT_FALSE(r.request);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "got: " << r.error;
    }
}

// The help, the manual page and the completion come from the option table;
// a row without its text would leave a hole in all three.
TEST(ExportOptions, EveryOptionIsDocumentedInTheHelp) {
    const std::string usage = exportUsage();
    for (const OptionDoc& doc : exportOptionDocs()) {
        SCOPED_TRACE(std::string(doc.longName));
        EXPECT_FALSE(doc.help.empty());
        // Builds the label as the help must show it, the long name and then the value's name after
        // one space. Options without a value are searched for by name alone.
        std::string label(doc.longName);
        if (!doc.valueName.empty()) {
            label += " " + std::string(doc.valueName);
        }
        EXPECT_NE(usage.find(label), std::string::npos);
    }
    // At most 79 characters a line; UTF-8 continuation bytes take no column.
    std::size_t lineStart = 0;
    while (lineStart < usage.size()) {
        const auto end = usage.find('\n', lineStart);
        const std::string line = usage.substr(lineStart, end - lineStart);
        const auto width = std::count_if(line.begin(), line.end(), [](char c) {
            // Continuation bytes have the form 10xxxxxx. For ö, the bytes C3 B6, the mask gives C0
            // and 80, so the first is counted and the second is not: one column.
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        EXPECT_LE(width, 79) << line;
        // Steps over the newline itself, so that it is not counted as part of the next line.
        lineStart = end + 1;
    }
}

} // namespace
} // namespace kaleido
