// The Moebius ring's own hinges at any angle (ringbuild_test.cpp has what
// its build shares with the rigid ring).
#include "moebiusring.h"
#include "moebiusringcheck.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kaleido::moebius {
namespace {

// The hinges at any angle agree with the cached whole degrees and repeat
// after one period.
TEST(MoebiusRingHinges, MatchTheBuildAndRepeatAfterOnePeriod) {
    constexpr long double Pi = std::numbers::pi_v<long double>;
    for (std::int32_t n : {7, 16}) {
        for (std::int32_t turn : {0, 40, 271}) {
            SCOPED_TRACE(testing::Message() << n << " at " << turn);
            RingHinges hinges;
            ASSERT_TRUE(moebiusRingHinges(n, turn * Pi / 180, hinges));
            const KaleidoModel m = built(n, 1000, turn);
            for (std::int32_t k = 0; k < n; ++k) {
                const TPoint3D lower = scaled(1000, hinges.midpoints[k] - hinges.directions[k]);
                const TPoint3D upper = scaled(1000, hinges.midpoints[k] + hinges.directions[k]);
                EXPECT_NEAR(length(lower - m.Vertices[2 * k]), 0.0, 1e-9) << k;
                EXPECT_NEAR(length(upper - m.Vertices[2 * k + 1]), 0.0, 1e-9) << k;
            }
        }
        RingHinges early;
        RingHinges late;
        ASSERT_TRUE(moebiusRingHinges(n, 0.3L, early));
        ASSERT_TRUE(moebiusRingHinges(n, 0.3L + 2 * Pi, late));
        for (std::int32_t k = 0; k < n; ++k) {
            EXPECT_NEAR(length(early.midpoints[k] - late.midpoints[k]), 0.0, 1e-12);
            EXPECT_NEAR(length(early.directions[k] - late.directions[k]), 0.0, 1e-12);
        }
    }
}

} // namespace
} // namespace kaleido::moebius
