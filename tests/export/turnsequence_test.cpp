/*
 * Runs tables of cases through turnAngles, which lists the angle for each picture of a turn, and
 * through NamePattern, which puts a number into a file name. The angle cases pin down what a tick
 * does at both ends of the range, and that a whole turn closes on itself. A pattern has to be
 * parsed first, which gives either a pattern to ask for names or a message that says what is wrong
 * with it.
 */
#include "turnsequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kaleido {
namespace {

struct TickCase {
    const char* name;
    std::int32_t start;
    bool upwards;
    std::int32_t step;
    std::vector<std::int32_t> expected; // the first is the start as given
};

TEST(TurnAngles, FollowTheWindowsTickFromEveryKindOfStart) {
    // A tick up that would end above 360 gives 1, and a tick down that would end below 0 gives
    // 359; other results outside the range go to the nearer end. So 500 gives 1 upwards but 360
    // downwards. From the two 32-bit extremes, one more tick would leave the type's range.
    const TickCase cases[] = {
        {"down from 0", 0, false, 1, {0, 359, 358, 357}},
        {"up from 359 wraps to 1", 359, true, 1, {359, 360, 1, 2}},
        {"down from 1 passes 0", 1, false, 1, {1, 0, 359}},
        {"up from 500 wraps at once", 500, true, 1, {500, 1, 2}},
        {"down from 500 clamps to 360", 500, false, 1, {500, 360, 359}},
        {"up from -5 clamps to 0", -5, true, 1, {-5, 0, 1}},
        {"down from -5 wraps to 359", -5, false, 1, {-5, 359, 358}},
        {"two ticks a picture, down", 0, false, 2, {0, 358, 356}},
        {"two ticks a picture across the upper wrap", 358, true, 2, {358, 360, 2}},
        {"a whole turn a picture, down", 0, false, 360, {0, 0, 0}},
        {"from the lowest 32-bit value", INT32_MIN, false, 1, {INT32_MIN, 359}},
        {"from the highest 32-bit value", INT32_MAX, true, 1, {INT32_MAX, 1}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The length of the expected list is also the number of frames asked for.
        EXPECT_EQ(
            turnAngles(c.start, static_cast<std::int32_t>(c.expected.size()), c.step, c.upwards),
            c.expected);
    }
}

TEST(TurnAngles, AWholeTurnShowsNoAngleTwiceAndClosesTheLoop) {
    for (const bool upwards : {false, true}) {
        for (const std::int32_t step : {1, 2, 3, 5, 8}) {
            SCOPED_TRACE(testing::Message() << "upwards " << upwards << ", step " << step);
            // Rounded up, so that the frames cover the whole turn: step 8 gives 367 / 8 = 45.
            const std::int32_t frames = (360 + step - 1) / step;
            // Upwards starts at 1 because the wrap goes from 360 to 1 and does not come back to 0.
            // The one extra frame is the first of the next turn, which the set below leaves out.
            const auto angles = turnAngles(upwards ? 1 : 0, frames + 1, step, upwards);
            const std::set<std::int32_t> distinct(angles.begin(), angles.end() - 1);
            EXPECT_EQ(distinct.size(), static_cast<std::size_t>(frames));
            if (360 % step == 0) {
                EXPECT_EQ(angles.back(), angles.front()); // the GIF's loop is seamless
            }
        }
    }
}

struct PatternCase {
    const char* pattern;
    std::int32_t number;
    const char* name;
};

TEST(NamePattern, FillsInTheNumber) {
    const PatternCase cases[] = {
        {"turn-%03d.png", 7, "turn-007.png"},
        {"turn-%03d.png", 0, "turn-000.png"},
        {"%d.svg", 12345, "12345.svg"},
        {"f%02d.json", 123, "f123.json"}, // wider numbers are not cut
        {"100%%-%d.obj", 4, "100%-4.obj"},
        {"dir%%/%05d%%.png", 42, "dir%/00042%.png"},
        {"%020d.png", 99999, "00000000000000099999.png"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string error;
        const auto pattern = NamePattern::parse(c.pattern, error);
        ASSERT_TRUE(pattern.has_value()) << error;
        EXPECT_EQ(pattern->nameFor(c.number), c.name);
    }
}

struct BadPatternCase {
    const char* pattern;
    const char* message; // a part of the message
};

TEST(NamePattern, RefusesAnythingButOneNumber) {
    // The message quotes the specifier up to the character that rules it out: a width without a
    // leading zero ends at its digit, as in '%5', while '%03x' is read through to the wrong
    // letter.
    const BadPatternCase cases[] = {
        {"turn.png", "no frame number"},
        {"100%%.png", "no frame number"},
        {"a-%s.png", "'%s' is not a frame number"},
        {"%n.png", "'%n' is not a frame number"},
        {"%5d.png", "'%5' is not a frame number"},
        {"%-3d.png", "'%-' is not a frame number"},
        {"%x.png", "'%x' is not a frame number"},
        {"%03x.png", "'%03x' is not a frame number"},
        {"turn.png%", "'%' is not a frame number"},
        {"%d-%d.png", "only one frame number"},
        {"%0d.png", "width in '%0Nd' must be 1 to 20"},
        {"%021d.png", "width in '%0Nd' must be 1 to 20"},
        {"%099999999999d.png", "width in '%0Nd' must be 1 to 20"},
    };
    for (const BadPatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string error;
        EXPECT_FALSE(NamePattern::parse(c.pattern, error).has_value());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(c.pattern), std::string::npos) << error; // names the culprit
    }
}

} // namespace
} // namespace kaleido
