/*
 * Steps a turning angle through nextTurnAngle in both directions and checks where it wraps at a
 * full turn. One test feeds each result into the next call and compares the sequence with a table;
 * the other walks 360 ticks and counts the angles it meets.
 */
#include "animationstep.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kaleido {
namespace {

struct TickCase {
    std::int32_t start;
    bool upwards;
    std::vector<std::int32_t> expected; // the angles after each tick
};

TEST(AnimationStep, FollowsTheWrapRulesInBothDirections) {
    // The ends of the integer range are start values because a plain step past them would
    // overflow.
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    const std::vector<TickCase> cases{
        {0, false, {359, 358, 357}},
        {359, true, {360, 1, 2}},
        {2, false, {1, 0, 359}},
        {500, true, {1}},
        {500, false, {360}}, // 499 clamped
        {-5, true, {0}},     // -4 clamped
        {-5, false, {359}},
        {high, true, {1}},
        {low, false, {359}},
        {high, false, {360}},
        {low, true, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << (c.upwards ? " up" : " down"));
        std::int32_t angle = c.start;
        for (std::int32_t want : c.expected) {
            angle = nextTurnAngle(angle, c.upwards);
            EXPECT_EQ(angle, want);
        }
    }
}

TEST(AnimationStep, AFullTurnShowsEveryAngleOnce) {
    for (bool upwards : {false, true}) {
        // Both 0 and 360 can occur, hence 361 entries: upwards the walk covers 1 to 360, downwards
        // 359 to 0.
        std::vector<int> seen(361, 0);
        std::int32_t angle = upwards ? 360 : 0;
        for (int tick = 0; tick < 360; ++tick) {
            angle = nextTurnAngle(angle, upwards);
            ++seen[angle];
        }
        EXPECT_EQ(angle, upwards ? 360 : 0);
        for (int a = 1; a < 360; ++a) {
            EXPECT_EQ(seen[a], 1) << a;
        }
    }
}

} // namespace
} // namespace kaleido
