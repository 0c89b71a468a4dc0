#include "rigidring.h"
#include "rigidringcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace kaleido {
namespace {

// Runs of frames render on several threads at once. First in this file, so
// that in a whole run these builds are each count's first use.
TEST(RigidRingBuild, ThreadsSharingTheFirstUseBuildTheSameRings) {
    using Rings = std::vector<std::array<TPoint3D, ModelCapacity>>;
    std::array<Rings, 4> results;
    std::vector<std::thread> threads;
    for (Rings& rings : results) {
        threads.emplace_back([&rings] {
            KaleidoModel m;
            for (std::int32_t n : supportedCounts()) {
                buildRigidRing(m, n, L, 77);
                rings.push_back(m.Vertices);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const Rings& rings : results) {
        ASSERT_EQ(rings.size(), supportedCounts().size());
        for (std::size_t i = 0; i < rings.size(); ++i) {
            EXPECT_EQ(rings[i], built(supportedCounts()[i], L, 77).Vertices);
        }
    }
}

Tetrahedron tetrahedron(const KaleidoModel& m, std::int32_t i) {
    // The wrap-around copies hold the last tetrahedron's second hinge.
    return {m.Vertices[2 * i], m.Vertices[2 * i + 1], m.Vertices[2 * i + 2], m.Vertices[2 * i + 3]};
}

TPoint3D hingeMidpoint(const KaleidoModel& m, std::int32_t k) {
    return scaled(0.5, m.Vertices[2 * k] + m.Vertices[2 * k + 1]);
}

TPoint3D hingeDirection(const KaleidoModel& m, std::int32_t k) {
    return unit(m.Vertices[2 * k + 1] - m.Vertices[2 * k]);
}

// Beyond this their circumscribed spheres cannot meet.
bool farApart(const Tetrahedron& a, const Tetrahedron& b, double radius) {
    const TPoint3D ca = scaled(0.25, a[0] + a[1] + a[2] + a[3]);
    const TPoint3D cb = scaled(0.25, b[0] + b[1] + b[2] + b[3]);
    return length(ca - cb) > 2 * radius + 1e-6 * L;
}

// The default view looks from this direction: the drawing pass tilts the
// model by 60 degrees about y and shows the faces whose normal has x >= 0.
const TPoint3D ViewerDirection{0.5, 0.0, std::sqrt(3.0) / 2};

class RigidRingTurn : public ::testing::TestWithParam<std::int32_t> {};

// Over every whole turning angle: the tetrahedra stay rigid and congruent
// to those at 0 degrees, the hinge polygon closes with perpendicular
// hinges, nothing jumps between degrees, no two tetrahedra overlap,
// neighbours meet along their hinge only, faces are wound outwards, and
// every face turns to the viewer at some angle.
TEST_P(RigidRingTurn, StaysRigidClosedAndFreeOfCollisions) {
    const std::int32_t n = GetParam();
    const double d = rigidRingSpacing(n) * L;
    const KaleidoModel start = built(n, L, 0);
    std::array<double, 6> startEdges{};
    {
        const Tetrahedron t = tetrahedron(start, 0);
        for (std::size_t e = 0; e < Edges.size(); ++e) {
            startEdges[e] = length(t[Edges[e][1]] - t[Edges[e][0]]);
        }
    }
    // Hinge edges 2L, the other four sqrt(d^2 + 2 L^2): regular for d = L sqrt 2.
    EXPECT_NEAR(startEdges[0], 2 * L, 1e-9 * L);
    EXPECT_NEAR(startEdges[1], std::sqrt(d * d + 2.0 * L * L), 1e-9 * L);
    if (n >= 8) {
        for (double e : startEdges) {
            EXPECT_NEAR(e, 2 * L, 1e-9 * L);
        }
    }
    double circumradius = 0;
    {
        const Tetrahedron t = tetrahedron(start, 0);
        const TPoint3D centre = scaled(0.25, t[0] + t[1] + t[2] + t[3]);
        for (const TPoint3D& p : t) {
            circumradius = std::max(circumradius, length(p - centre));
        }
    }

    std::vector<bool> seen(static_cast<std::size_t>(4 * n), false);
    KaleidoModel previous = built(n, L, 359);
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const KaleidoModel m = built(n, L, turn);
        for (std::int32_t i = 0; i < 2 * n; ++i) {
            ASSERT_LE(length(m.Vertices[i] - previous.Vertices[i]), 0.05 * 2 * L) << "vertex " << i;
        }
        for (std::int32_t i = 0; i < n; ++i) {
            SCOPED_TRACE("tetrahedron " + std::to_string(i));
            const Tetrahedron t = tetrahedron(m, i);
            for (std::size_t e = 0; e < Edges.size(); ++e) {
                const double edge = length(t[Edges[e][1]] - t[Edges[e][0]]);
                ASSERT_NEAR(edge / startEdges[e], 1.0, 1e-9) << "edge " << e;
            }
            const TPoint3D b = hingeDirection(m, i);
            const TPoint3D next = hingeDirection(m, i + 1);
            const TPoint3D side = hingeMidpoint(m, i + 1) - hingeMidpoint(m, i);
            ASSERT_NEAR(dot(b, next), 0.0, 1e-9);
            ASSERT_NEAR(length(side) / d, 1.0, 1e-9);
            ASSERT_NEAR(dot(side, b) / d, 0.0, 1e-9);
            ASSERT_NEAR(dot(side, next) / d, 0.0, 1e-9);

            const double triple = dot(t[1] - t[0], cross(t[2] - t[0], t[3] - t[0]));
            ASSERT_GT(i % 2 == 0 ? triple : -triple, 0.0);
            for (std::int32_t f = 4 * i; f < 4 * i + 4; ++f) {
                const TFace& face = m.Faces[f];
                const TPoint3D& p = m.Vertices[face.A];
                const TPoint3D normal = cross(m.Vertices[face.B] - p, m.Vertices[face.C] - p);
                for (std::int32_t corner = 2 * i; corner < 2 * i + 4; ++corner) {
                    if (corner != face.A && corner != face.B && corner != face.C) {
                        ASSERT_LT(dot(normal, m.Vertices[corner] - p), 0.0) << "face " << f;
                    }
                }
                if (dot(normal, ViewerDirection) > 0) {
                    seen[static_cast<std::size_t>(f)] = true;
                }
            }
        }
        for (std::int32_t i = 0; i < n; ++i) {
            for (std::int32_t j = i + 1; j < n; ++j) {
                const Tetrahedron a = tetrahedron(m, i);
                const Tetrahedron b = tetrahedron(m, j);
                if (farApart(a, b, circumradius)) {
                    continue;
                }
                ASSERT_GE(separation(a, b, 1e-9 * L * L), -1e-9 * L) << i << " and " << j;
                if (neighbours(i, j, n)) {
                    const bool wraps = j == n - 1 && i == 0;
                    const double clearance =
                        wraps ? clearanceAtHinge(b, a) : clearanceAtHinge(a, b);
                    ASSERT_GT(clearance, 1e-9) << i << " and " << j;
                }
            }
        }
        previous = m;
    }
    for (std::size_t f = 0; f < seen.size(); ++f) {
        EXPECT_TRUE(seen[f]) << "face " << f << " never turns to the viewer";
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
                    EXPECT_NEAR(dot(b, unit({mid.x, mid.y, 0})), 1.0, 1e-9) << k;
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
