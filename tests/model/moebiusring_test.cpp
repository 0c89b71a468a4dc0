// The Moebius ring over its motion: the critical twists, the invariants of
// the flow, the placement (ringturn_test.cpp has the rigid links, the
// closure and the collision-free eversion it shares with the rigid ring).
#include "moebiusring.h"
#include "moebiusringcheck.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kaleido::moebius {
namespace {

// The critical twists as published, and for the counts without a
// published value those of an independent 40-digit solution of the same
// closure; the moduli from the latter.
TEST(MoebiusRingTwist, MatchesThePublishedCriticalAngles) {
    struct Known {
        std::int32_t n;
        double degrees;
        double modulus;
    };
    const std::vector<Known> cases{
        {7, 72.819161188173, 0.79762367887904760562}, {8, 61.9683696379, 0.75511289951597827684},
        {9, 54.1826401942, 0.72710560520089548746},   {10, 48.2401609675, 0.70768896549036151818},
        {11, 43.5246470180, 0.69366429316771937751},  {12, 39.6779023242, 0.68319422894313019732},
        {13, 36.4732036233, 0.67516431158183057606},  {14, 33.758429606125, 0.66886657465061471673},
        {15, 31.4270183484, 0.66383344155314954845},  {16, 29.401775285860, 0.65974577094165950627},
        {17, 27.6252444748, 0.65637952845689960618},  {18, 26.053690336061, 0.65357358749564843651},
        {19, 24.6531828391, 0.65120959535005593697},  {20, 23.396965770447, 0.64919899342708573477},
        {21, 22.2636378554, 0.64747442207152408445},  {22, 21.235865484943, 0.64598389224600045920},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_NEAR(moebiusRingTwist(c.n) * 180 / Pi, c.degrees, 1e-9);
        EXPECT_NEAR(moebiusRingModulus(c.n), c.modulus, 1e-15);
    }
    // n alpha_n falls towards 8.0934956856 radians.
    for (std::int32_t n = 8; n <= MaxTetrahedra; ++n) {
        EXPECT_LT(n * moebiusRingTwist(n), (n - 1) * moebiusRingTwist(n - 1)) << n;
        EXPECT_GT(n * moebiusRingTwist(n), 8.0934956856) << n;
    }
}

struct Invariants {
    double e1 = 0;
    double e2 = 0;
};

Invariants invariantsOf(const KaleidoModel& m, std::int32_t n) {
    std::array<double, MaxTetrahedra + 2> kappa{};
    for (std::int32_t k = 1; k <= n + 1; ++k) {
        kappa[k] = curvature(m, k);
    }
    Invariants v;
    for (std::int32_t k = 1; k <= n; ++k) {
        v.e1 += std::log(1 + kappa[k] * kappa[k] / 4);
        v.e2 += kappa[k] * kappa[k + 1] / 2;
    }
    return v;
}

class MoebiusRingTurn : public ::testing::TestWithParam<std::int32_t> {};

// Beside what ringturn_test.cpp checks of every ring, over every whole
// turning angle: E1 and E2 constant, and one sense of twist all round (the
// ring is chiral).
TEST_P(MoebiusRingTurn, KeepsTheFlowsInvariantsAndOneSenseOfTwist) {
    const std::int32_t n = GetParam();
    const Invariants first = invariantsOf(built(n, L, 0), n);
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const KaleidoModel m = built(n, L, turn);
        const Invariants now = invariantsOf(m, n);
        ASSERT_NEAR(now.e1, first.e1, 1e-9 * std::abs(first.e1));
        ASSERT_NEAR(now.e2, first.e2, 1e-9 * std::abs(first.e1));
        for (std::int32_t i = 0; i < n; ++i) {
            const TPoint3D b = hingeDirection(m, i);
            const TPoint3D next = hingeDirection(m, i + 1);
            const TPoint3D side = hingeMidpoint(m, i + 1) - hingeMidpoint(m, i);
            ASSERT_GT(dot(cross(b, next), side), 0.0) << "link " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCount, MoebiusRingTurn, ::testing::ValuesIn(moebiusCounts()),
                         [](const auto& test) { return std::to_string(test.param); });

// The placement: centred at every angle, one period per 360 degrees, and
// at 0 degrees the reference: best-fit plane z = 0, midpoints running
// counter-clockwise, hinge 0's midpoint at the azimuth pi / 32.
TEST(MoebiusRingPose, IsCentredPeriodicAndLiesInThePlaneAtZero) {
    for (std::int32_t n : moebiusCounts()) {
        SCOPED_TRACE(n);
        for (std::int32_t turn : {0, 1, 45, 90, 133, 180, 270, 359}) {
            const KaleidoModel m = built(n, L, turn);
            TPoint3D centre{0, 0, 0};
            for (std::int32_t i = 0; i < 2 * n; ++i) {
                centre = centre + scaled(1.0 / (2 * n), m.Vertices[i]);
            }
            EXPECT_NEAR(length(centre), 0.0, 1e-9 * L) << turn;
        }
        const KaleidoModel m = built(n, L, 0);
        EXPECT_EQ(built(n, L, 360).Vertices, m.Vertices);
        double xz = 0, yz = 0, zz = 0, xx = 0, yy = 0;
        double winding = 0;
        for (std::int32_t i = 0; i < 2 * n; ++i) {
            const TPoint3D& p = m.Vertices[i];
            xz += p.x * p.z;
            yz += p.y * p.z;
            zz += p.z * p.z;
            xx += p.x * p.x;
            yy += p.y * p.y;
        }
        for (std::int32_t k = 0; k < n; ++k) {
            winding += cross(hingeMidpoint(m, k), hingeMidpoint(m, k + 1)).z;
        }
        EXPECT_NEAR(xz / xx, 0.0, 1e-12);
        EXPECT_NEAR(yz / xx, 0.0, 1e-12);
        // z the flattest direction.
        EXPECT_LT(zz, xx);
        EXPECT_LT(zz, yy);
        EXPECT_GT(winding, 0.0);
        const TPoint3D mid = hingeMidpoint(m, 0);
        EXPECT_NEAR(std::atan2(mid.y, mid.x), Pi / 32, 1e-12);
    }
}

} // namespace
} // namespace kaleido::moebius
