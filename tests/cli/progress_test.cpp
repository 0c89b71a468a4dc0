/*
 * Checks the progress line of an export, from the bare text to the report that writes it into a
 * stream. The two text functions are compared with tables of exact output, one for a given bar
 * width and one for a given number of terminal columns. The report is built with a start time,
 * updated with the frames done and then finished, and what it wrote is read from a string stream.
 * Each time is the start plus a chosen offset, so no test waits for a real clock.
 */
#include "progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kaleido {
namespace {

using Clock = ProgressReport::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A run so far, the width it is given and the text it makes of it: the
// bar's width for progressText, the terminal's columns for fittedProgressText.
struct TextCase {
    std::int32_t done;
    std::int32_t total;
    double elapsed;
    int width;
    const char* text;
};

TEST(ProgressText, ShowsCountRateAndTimeLeft) {
    // 120 frames in 10 s make 12.0 per second, and the 240 left take 20 s; the bar fills 3 of 10
    // places, rounded down. With no frame done there is no rate to show. Minutes run on past an
    // hour: 99999 frames at 2.0 per second give 833:20.
    const TextCase cases[] = {
        {0, 360, 0.0, 10, "[..........]  0/360 frames"},
        {0, 360, 3.0, 0, "0/360 frames"},
        {120, 360, 10.0, 10, "[###.......]  120/360 frames  12.0 frames/s  0:20 left"},
        {1, 100000, 0.5, 0, "1/100000 frames  2.0 frames/s  833:20 left"},
        {360, 360, 8.0, 10, "[##########]  360/360 frames  45.0 frames/s  0:00 left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(progressText(c.done, c.total, c.elapsed, c.width), c.text);
    }
}

TEST(ProgressReport, WritesALineEveryFewSecondsIntoALog) {
    std::ostringstream out;
    const Clock::time_point start{};
    ProgressReport report(out, ProgressStyle::Lines, 100, start);
    report.update(10, start + seconds(1));
    EXPECT_EQ(out.str(), "");
    report.update(50, start + seconds(5));
    EXPECT_EQ(out.str(), "kaleidozyklus-export: 50/100 frames  10.0 frames/s  0:05 left\n");
    report.update(60, start + seconds(9));
    report.update(99, start + milliseconds(9900));
    // The update at 9 s comes 4 s after the line written at 5 s, too soon for another.
    EXPECT_EQ(out.str().find("60/100"), std::string::npos);
    report.finish(100, true, start + seconds(10));
    EXPECT_TRUE(out.str().ends_with("\nkaleidozyklus-export: 100 frames in 10.0 s\n")) << out.str();
}

TEST(ProgressReport, RedrawsTheBarInPlaceAndEndsItsLine) {
    std::ostringstream out;
    const Clock::time_point start{};
    ProgressReport report(out, ProgressStyle::Bar, 4, start);
    report.update(1, start + seconds(1));
    report.update(2, start + seconds(2));
    report.finish(2, false, start + seconds(3));
    const std::string text = out.str();
    EXPECT_EQ(text.front(), '\r');
    // Two of four frames fill 15 of the bar's 30 places.
    EXPECT_NE(text.find("\r[###############...............]  2/4 frames"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("frames in"), std::string::npos); // a stopped run has no summary
}

// Columns, not bytes: the bar and the text are plain ASCII.
TEST(FittedProgressText, StaysOnOneLineAtEveryWidth) {
    const struct {
        std::int32_t done;
        std::int32_t total;
        double elapsed;
    } runs[] = {{0, 360, 0.0},
                {120, 360, 10.0},
                {360, 360, 8.0},
                {1, 100000, 0.5},
                {99999, 100000, 3600.0}};
    for (const auto& run : runs) {
        for (int columns = 0; columns <= 200; ++columns) {
            SCOPED_TRACE(testing::Message() << run.done << "/" << run.total << " at " << columns);
            const std::string text = fittedProgressText(run.done, run.total, run.elapsed, columns);
            // The text stays one column short of the width. At 0 columns the limit is 1, so it
            // must be empty.
            EXPECT_LT(static_cast<int>(text.size()), std::max(columns, 1));
            if (columns >= 10) {
                EXPECT_NE(text.find('%'), std::string::npos) << text;
            }
        }
    }
}

TEST(FittedProgressText, KeepsTheNumbersAndGivesTheBarTheRest) {
    // As the width shrinks, the wording is shortened first, then bar, rate and time left drop out,
    // and at 6 columns the percentage stands alone. At 80 and at 40 columns, the bar of the run
    // with 120 frames makes the line exactly 79 and 39 long.
    const TextCase cases[] = {
        {120, 360, 10.0, 80,
         "[##########....................]  33%  120/360 frames  12.0 frames/s  0:20 left"},
        {120, 360, 10.0, 40, "[##.....]  33% 120/360 12.0/s 0:20 left"},
        {0, 360, 0.0, 40, "[..................]   0%  0/360 frames"},
        {1, 100000, 0.5, 40, "[.....]   0% 1/100000 2.0/s 833:20 left"},
        {120, 360, 10.0, 20, " 33% 120/360"},
        {360, 360, 8.0, 6, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fittedProgressText(c.done, c.total, c.elapsed, c.width), c.text);
    }
}

TEST(ProgressReport, FollowsTheTerminalsWidth) {
    std::ostringstream out;
    const Clock::time_point start{};
    int columns = 80;
    ProgressReport report(out, ProgressStyle::Bar, 360, start,
                          [&columns]() -> std::optional<int> { return columns; });
    report.update(120, start + seconds(10));
    columns = 40;
    report.update(180, start + seconds(15));
    report.finish(180, false, start + seconds(16));
    const std::string text = out.str();
    // Each redraw starts with a carriage return; searching from 1 skips that of the first.
    const auto second = text.find('\r', 1);
    ASSERT_NE(second, std::string::npos) << text;
    const std::string wide = text.substr(1, second - 1);
    EXPECT_EQ(wide.size(), 79u + 3u) << wide; // the line, then "erase to the end"
    EXPECT_TRUE(wide.ends_with("\x1b[K"));
    const std::string narrow = text.substr(second + 1, text.find('\r', second + 1) - second - 1);
    EXPECT_LE(narrow.size(), 39u + 3u) << narrow;
    EXPECT_NE(narrow.find(" 50% 180/360"), std::string::npos) << narrow;
    EXPECT_EQ(text.back(), '\n');
}

TEST(ProgressReport, SaysNothingWhenQuiet) {
    std::ostringstream out;
    const Clock::time_point start{};
    ProgressReport report(out, ProgressStyle::Silent, 4, start);
    // At 10 s a report in the Lines style would have written by now.
    report.update(2, start + seconds(10));
    report.finish(4, true, start + seconds(20));
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace kaleido
