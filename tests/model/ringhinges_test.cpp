// The hinges the rigid and the Moebius ring hand out at any angle, beside
// their builds through the one door: what they share in one table, then
// each one's own (ringbuild_test.cpp has the builds themselves).
#include "moebiusring.h"
#include "rigidring.h"
#include "ringcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr long double PiL = std::numbers::pi_v<long double>;

struct HingeRow {
    const char* name;
    RingModel ring;
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> turns;
    // The ring's hinges at `turn` radians, as it builds them.
    bool (*hinges)(std::int32_t n, long double turn, RingHinges& out);
};

const std::vector<HingeRow> HingeRows{
    {"Rigid",
     RingModel::Rigid,
     {6, 16},
     {0, 40, 271},
     [](std::int32_t n, long double turn, RingHinges& out) {
         return rigidRingHinges(n, turn, rigidRingSpacing(n), out);
     }},
    {"Moebius", RingModel::Moebius, {7, 16}, {0, 40, 271}, moebiusRingHinges},
};

// The hinges at any angle agree with the cached whole degrees.
TEST(RingHingesAtAnyAngle, MatchTheBuild) {
    for (const HingeRow& row : HingeRows) {
        for (std::int32_t n : row.counts) {
            for (std::int32_t turn : row.turns) {
                SCOPED_TRACE(std::string(row.name) + " " + std::to_string(n) + " at " +
                             std::to_string(turn));
                RingHinges hinges;
                ASSERT_TRUE(row.hinges(n, turn * PiL / 180, hinges));
                const KaleidoModel m = built(row.ring, n, 1000, turn);
                for (std::int32_t k = 0; k < n; ++k) {
                    const TPoint3D lower = scaled(1000, hinges.midpoints[k] - hinges.directions[k]);
                    const TPoint3D upper = scaled(1000, hinges.midpoints[k] + hinges.directions[k]);
                    EXPECT_NEAR(length(lower - m.Vertices[2 * k]), 0.0, 1e-9) << k;
                    EXPECT_NEAR(length(upper - m.Vertices[2 * k + 1]), 0.0, 1e-9) << k;
                }
            }
        }
    }
}

TEST(RigidRingBuild, SpacingIsRegularFromEightAndJustAboveTheBoundForSix) {
    EXPECT_EQ(rigidRingSpacing(6), 1.74);
    EXPECT_GT(rigidRingSpacing(6), std::sqrt(3.0));
    for (std::int32_t n = 8; n <= MaxTetrahedra; n += 2) {
        EXPECT_NEAR(rigidRingSpacing(n), std::sqrt(2.0), 1e-15) << n;
    }
    for (std::int32_t n : {5, 7, 23}) {
        EXPECT_EQ(rigidRingSpacing(n), 0.0) << n;
    }
}

// The rigid ring's hinges scale with the spacing.
TEST(RigidRingHinges, ScaleWithTheSpacing) {
    for (std::int32_t n : {6, 16}) {
        RingHinges wide;
        ASSERT_TRUE(rigidRingHinges(n, 0.7L, 3.0L, wide));
        RingHinges narrow;
        ASSERT_TRUE(rigidRingHinges(n, 0.7L, 1.5L, narrow));
        for (std::int32_t k = 0; k < n; ++k) {
            EXPECT_NEAR(length(wide.midpoints[k] - scaled(2, narrow.midpoints[k])), 0.0, 1e-12);
            EXPECT_NEAR(length(wide.directions[k] - narrow.directions[k]), 0.0, 1e-15);
        }
    }
}

// The Moebius ring's hinges repeat after one period.
TEST(MoebiusRingHinges, RepeatAfterOnePeriod) {
    for (std::int32_t n : {7, 16}) {
        RingHinges early;
        RingHinges late;
        ASSERT_TRUE(moebiusRingHinges(n, 0.3L, early));
        ASSERT_TRUE(moebiusRingHinges(n, 0.3L + 2 * PiL, late));
        for (std::int32_t k = 0; k < n; ++k) {
            EXPECT_NEAR(length(early.midpoints[k] - late.midpoints[k]), 0.0, 1e-12);
            EXPECT_NEAR(length(early.directions[k] - late.directions[k]), 0.0, 1e-12);
        }
    }
}

} // namespace
} // namespace kaleido
