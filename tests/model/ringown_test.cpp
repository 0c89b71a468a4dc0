// Each ring's own poses over its turn, beside what ringturn_test.cpp checks
// of every ring: over every whole turning angle the rigid ring's
// neighbours of opposite handedness and the Moebius ring's invariants of
// its flow and one sense of twist, in one table; then the rigid ring's
// turning angle and symmetric poses, the Moebius ring's critical twists and
// placement.
#include "moebiusring.h"
#include "rigidring.h"
#include "ringcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kaleido {
namespace {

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

// Regular tetrahedra from eight on.
void rigidAtStart(const KaleidoModel& first, std::int32_t n) {
    if (n >= 8) {
        const Tetrahedron t = link(first, 0);
        for (std::size_t e = 0; e < Edges.size(); ++e) {
            EXPECT_NEAR(length(t[Edges[e][1]] - t[Edges[e][0]]), 2 * L, 1e-9 * L) << e;
        }
    }
}

// Neighbours of opposite handedness.
void rigidAtTurn(const KaleidoModel& m, const KaleidoModel&, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        const Tetrahedron t = link(m, i);
        const double triple = dot(t[1] - t[0], cross(t[2] - t[0], t[3] - t[0]));
        ASSERT_GT(i % 2 == 0 ? triple : -triple, 0.0) << "tetrahedron " << i;
    }
}

// E1 and E2 as at the start, and one sense of twist all round (the ring is
// chiral).
void moebiusAtTurn(const KaleidoModel& m, const KaleidoModel& first, std::int32_t n) {
    const Invariants start = invariantsOf(first, n);
    const Invariants now = invariantsOf(m, n);
    ASSERT_NEAR(now.e1, start.e1, 1e-9 * std::abs(start.e1));
    ASSERT_NEAR(now.e2, start.e2, 1e-9 * std::abs(start.e1));
    for (std::int32_t i = 0; i < n; ++i) {
        const TPoint3D b = hingeDirection(m, i);
        const TPoint3D next = hingeDirection(m, i + 1);
        const TPoint3D side = hingeMidpoint(m, i + 1) - hingeMidpoint(m, i);
        ASSERT_GT(dot(cross(b, next), side), 0.0) << "link " << i;
    }
}

struct OwnRow {
    const char* name;
    RingModel ring;
    void (*atStart)(const KaleidoModel& first, std::int32_t n); // null: nothing of its own
    void (*atTurn)(const KaleidoModel& m, const KaleidoModel& first, std::int32_t n);
};

const std::array<OwnRow, 2> OwnRows{{
    {"Rigid", RingModel::Rigid, rigidAtStart, rigidAtTurn},
    {"Moebius", RingModel::Moebius, nullptr, moebiusAtTurn},
}};

using OwnCase = std::pair<const OwnRow*, std::int32_t>;

std::vector<OwnCase> ownCases() {
    std::vector<OwnCase> cases;
    for (const OwnRow& row : OwnRows) {
        for (std::int32_t n : ringCounts(row.ring)) {
            cases.emplace_back(&row, n);
        }
    }
    return cases;
}

class RingOwnTurn : public ::testing::TestWithParam<OwnCase> {};

TEST_P(RingOwnTurn, KeepsWhatSetsTheRingApartAtEveryWholeDegree) {
    const auto [row, n] = GetParam();
    const KaleidoModel first = built(row->ring, n, L, 0);
    if (row->atStart != nullptr) {
        row->atStart(first, n);
    }
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        row->atTurn(built(row->ring, n, L, turn), first, n);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCount, RingOwnTurn, ::testing::ValuesIn(ownCases()),
                         [](const auto& test) {
                             return std::string(test.param.first->name) +
                                    std::to_string(test.param.second);
                         });

// The meaning of the turning angle as the header states it, and the gauge:
// every tetrahedron has turned by tau about its axis, the ring is centred
// and hinge k's midpoint keeps to its half-plane through the axis.
TEST(RigidRingPose, TurningAngleIsEachTetrahedronsTurnAboutItsAxis) {
    for (std::int32_t n : {6, 8, 14, 22}) {
        for (std::int32_t turn : {0, 1, 17, 45, 90, 134, 180, 251, 300, 359}) {
            SCOPED_TRACE(std::to_string(n) + " at " + std::to_string(turn));
            const KaleidoModel m = built(RingModel::Rigid, n, L, turn);
            const double tau = turn * Pi / 180;
            TPoint3D centre{0, 0, 0};
            for (std::int32_t k = 0; k < n; ++k) {
                const TPoint3D mid = hingeMidpoint(m, k);
                centre = centre + scaled(1.0 / n, mid);
                const double azimuth = 2 * Pi * k / n + Pi / 32;
                EXPECT_NEAR(-mid.x * std::sin(azimuth) + mid.y * std::cos(azimuth), 0.0, 1e-9 * L);
                EXPECT_GT(mid.x * std::cos(azimuth) + mid.y * std::sin(azimuth), 0.0);

                const TPoint3D axis = unit(hingeMidpoint(m, k + 1) - mid);
                const double c = std::sqrt(1 - axis.z * axis.z);
                const double first = hingeDirection(m, k).z / c;
                const double second = hingeDirection(m, k + 1).z / c;
                if (k % 2 == 0) {
                    EXPECT_NEAR(first, -std::sin(tau), 1e-9);
                    EXPECT_NEAR(second, std::cos(tau), 1e-9);
                } else {
                    EXPECT_NEAR(first, std::cos(tau), 1e-9);
                    EXPECT_NEAR(second, -std::sin(tau), 1e-9);
                }
                // Even axes rise where odd ones fall.
                const double rise = k % 2 == 0 ? axis.z : -axis.z;
                EXPECT_NEAR(rise / (c * c), -std::tan(2 * Pi / n) * std::sin(tau) * std::cos(tau),
                            1e-9);
            }
            EXPECT_NEAR(length(centre), 0.0, 1e-9 * L);
        }
    }
}

// The poses of higher symmetry, from plane geometry alone: at 0 and 90
// degrees a flat ring, one kind of hinge at the corners of a regular
// polygon of n / 2 sides of length 2d, the other at the sides' midpoints;
// at 45 degrees a turn by 2 pi / n with a reflection in z = 0 takes each
// hinge to the next.
TEST(RigidRingPose, SymmetricPosesFollowFromPlaneGeometry) {
    for (std::int32_t n : ringCounts(RingModel::Rigid)) {
        SCOPED_TRACE(n);
        const double d = rigidRingSpacing(n) * L;
        const double corner = d / std::sin(2 * Pi / n);
        const double middle = d / std::tan(2 * Pi / n);
        for (std::int32_t turn : {0, 90}) {
            const KaleidoModel m = built(RingModel::Rigid, n, L, turn);
            for (std::int32_t k = 0; k < n; ++k) {
                const TPoint3D mid = hingeMidpoint(m, k);
                const bool atCorner = (k % 2 == 1) == (turn == 0);
                EXPECT_NEAR(std::hypot(mid.x, mid.y), atCorner ? corner : middle, 1e-9 * L) << k;
                EXPECT_NEAR(mid.z, 0.0, 1e-9 * L) << k;
                const TPoint3D b = hingeDirection(m, k);
                // As in kaleidober's ring: at 0 degrees the vertical hinges
                // have vertex 2k + 1 above, at 90 below; the radial ones
                // have vertex 2k inside.
                if (atCorner) {
                    EXPECT_NEAR(b.z, turn == 0 ? 1.0 : -1.0, 1e-9) << k;
                } else {
                    EXPECT_NEAR(dot(b, unit(TPoint3D{mid.x, mid.y, 0})), 1.0, 1e-9) << k;
                }
            }
        }
        const KaleidoModel m = built(RingModel::Rigid, n, L, 45);
        const double c = std::cos(2 * Pi / n);
        const double s = std::sin(2 * Pi / n);
        for (std::int32_t k = 0; k < 2 * n; ++k) {
            const TPoint3D& p = m.Vertices[k];
            const TPoint3D image{c * p.x - s * p.y, s * p.x + c * p.y, -p.z};
            // Onto one end or the other of the next hinge edge.
            const std::int32_t next = 2 * (k / 2 + 1);
            EXPECT_NEAR(
                std::min(length(image - m.Vertices[next]), length(image - m.Vertices[next + 1])),
                0.0, 1e-9 * L)
                << k;
        }
    }
}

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

// The placement: centred at every angle, one period per 360 degrees, and
// at 0 degrees the reference: best-fit plane z = 0, midpoints running
// counter-clockwise, hinge 0's midpoint at the azimuth pi / 32.
TEST(MoebiusRingPose, IsCentredPeriodicAndLiesInThePlaneAtZero) {
    for (std::int32_t n : ringCounts(RingModel::Moebius)) {
        SCOPED_TRACE(n);
        for (std::int32_t turn : {0, 1, 45, 90, 133, 180, 270, 359}) {
            const KaleidoModel m = built(RingModel::Moebius, n, L, turn);
            TPoint3D centre{0, 0, 0};
            for (std::int32_t i = 0; i < 2 * n; ++i) {
                centre = centre + scaled(1.0 / (2 * n), m.Vertices[i]);
            }
            EXPECT_NEAR(length(centre), 0.0, 1e-9 * L) << turn;
        }
        const KaleidoModel m = built(RingModel::Moebius, n, L, 0);
        EXPECT_EQ(built(RingModel::Moebius, n, L, 360).Vertices, m.Vertices);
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
} // namespace kaleido
