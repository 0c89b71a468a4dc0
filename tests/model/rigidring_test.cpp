// The rigid ring's own poses over its turn (ringturn_test.cpp has what it
// shares with the Moebius ring).
#include "rigidring.h"
#include "rigidringcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kaleido {
namespace {

class RigidRingTurn : public ::testing::TestWithParam<std::int32_t> {};

// Beside what ringturn_test.cpp checks of every ring: regular tetrahedra
// from eight on, and over every whole turning angle neighbours of opposite
// handedness.
TEST_P(RigidRingTurn, IsRegularFromEightAndAlternatesInHandedness) {
    const std::int32_t n = GetParam();
    if (n >= 8) {
        const Tetrahedron t = link(built(n, L, 0), 0);
        for (std::size_t e = 0; e < Edges.size(); ++e) {
            EXPECT_NEAR(length(t[Edges[e][1]] - t[Edges[e][0]]), 2 * L, 1e-9 * L) << e;
        }
    }
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const KaleidoModel m = built(n, L, turn);
        for (std::int32_t i = 0; i < n; ++i) {
            const Tetrahedron t = link(m, i);
            const double triple = dot(t[1] - t[0], cross(t[2] - t[0], t[3] - t[0]));
            ASSERT_GT(i % 2 == 0 ? triple : -triple, 0.0) << "tetrahedron " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EvenCounts, RigidRingTurn, ::testing::ValuesIn(supportedCounts()),
                         [](const auto& test) { return std::to_string(test.param); });

// The meaning of the turning angle as the header states it, and the gauge:
// every tetrahedron has turned by tau about its axis, the ring is centred
// and hinge k's midpoint keeps to its half-plane through the axis.
TEST(RigidRingPose, TurningAngleIsEachTetrahedronsTurnAboutItsAxis) {
    for (std::int32_t n : {6, 8, 14, 22}) {
        for (std::int32_t turn : {0, 1, 17, 45, 90, 134, 180, 251, 300, 359}) {
            SCOPED_TRACE(std::to_string(n) + " at " + std::to_string(turn));
            const KaleidoModel m = built(n, L, turn);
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
    for (std::int32_t n : supportedCounts()) {
        SCOPED_TRACE(n);
        const double d = rigidRingSpacing(n) * L;
        const double corner = d / std::sin(2 * Pi / n);
        const double middle = d / std::tan(2 * Pi / n);
        for (std::int32_t turn : {0, 90}) {
            const KaleidoModel m = built(n, L, turn);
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
        const KaleidoModel m = built(n, L, 45);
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

} // namespace
} // namespace kaleido
