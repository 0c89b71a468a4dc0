// The rigid ring's own build functions: the spacing of its hinges and the
// hinges at any angle and spacing (ringbuild_test.cpp has what it shares
// with the Moebius ring).
#include "rigidring.h"
#include "rigidringcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kaleido {
namespace {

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

// The hinges at any angle and spacing agree with the cached whole degrees
// and scale with the spacing.
TEST(RigidRingHinges, MatchTheBuildAndScaleWithTheSpacing) {
    for (std::int32_t n : {6, 16}) {
        RingHinges hinges;
        ASSERT_TRUE(rigidRingHinges(n, 40 * std::numbers::pi_v<long double> / 180,
                                    rigidRingSpacing(n), hinges));
        const KaleidoModel m = built(n, 1000, 40);
        for (std::int32_t k = 0; k < n; ++k) {
            const TPoint3D lower = scaled(1000, hinges.midpoints[k] - hinges.directions[k]);
            const TPoint3D upper = scaled(1000, hinges.midpoints[k] + hinges.directions[k]);
            EXPECT_NEAR(length(lower - m.Vertices[2 * k]), 0.0, 1e-9) << k;
            EXPECT_NEAR(length(upper - m.Vertices[2 * k + 1]), 0.0, 1e-9) << k;
        }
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

} // namespace
} // namespace kaleido
