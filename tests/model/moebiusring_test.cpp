// The Moebius ring over its motion: rigid links at the critical twist, the
// closure with reversed hinges, the invariants of the flow, a smooth and
// collision-free eversion.
#include "moebiusring.h"
#include "moebiusringcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace kaleido::moebius {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::int32_t CollisionStride = 3;

// First in this file, so that in a whole run these builds are each count's
// first use.
TEST(MoebiusRingBuild, ThreadsSharingTheFirstUseBuildTheSameRings) {
    using Rings = std::vector<std::array<TPoint3D, ModelCapacity>>;
    std::array<Rings, 4> results;
    std::vector<std::thread> threads;
    for (Rings& rings : results) {
        threads.emplace_back([&rings] {
            KaleidoModel m;
            for (std::int32_t n : moebiusCounts()) {
                buildMoebiusRing(m, n, L, 77);
                rings.push_back(m.Vertices);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const Rings& rings : results) {
        ASSERT_EQ(rings.size(), moebiusCounts().size());
        for (std::size_t i = 0; i < rings.size(); ++i) {
            EXPECT_EQ(rings[i], built(moebiusCounts()[i], L, 77).Vertices);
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

// Beyond this their circumscribed spheres cannot meet.
bool farApart(const Tetrahedron& a, const Tetrahedron& b, double radius) {
    const TPoint3D ca = scaled(0.25, a[0] + a[1] + a[2] + a[3]);
    const TPoint3D cb = scaled(0.25, b[0] + b[1] + b[2] + b[3]);
    return length(ca - cb) > 2 * radius + 1e-6 * L;
}

// The default view looks from this direction: the drawing pass tilts the
// model by 60 degrees about y and shows the faces whose normal has x >= 0.
const TPoint3D ViewerDirection{0.5, 0.0, std::sqrt(3.0) / 2};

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

// Over every whole turning angle: links rigid and congruent to those at 0
// degrees, consecutive hinges at the critical twist with their midpoints
// the feet of the common perpendiculars d apart, the ring closing onto
// hinge 0 reversed, E1 and E2 constant, nothing jumping between degrees
// (359 to 0 included), faces wound outwards, no two links overlapping,
// neighbours meeting along their hinge only, and every face turning to
// the viewer at some angle.
TEST_P(MoebiusRingTurn, StaysRigidClosedAndFreeOfCollisions) {
    const std::int32_t n = GetParam();
    const double d = std::sqrt(2.0) * L;
    const double cosTwist = std::cos(moebiusRingTwist(n));
    const KaleidoModel start = built(n, L, 0);
    std::array<double, 6> startEdges{};
    double circumradius = 0;
    {
        const Tetrahedron t = link(start, 0);
        for (std::size_t e = 0; e < Edges.size(); ++e) {
            startEdges[e] = length(t[Edges[e][1]] - t[Edges[e][0]]);
        }
        const TPoint3D centre = scaled(0.25, t[0] + t[1] + t[2] + t[3]);
        for (const TPoint3D& p : t) {
            circumradius = std::max(circumradius, length(p - centre));
        }
    }
    // Hinge edges 2L; 0-2 and 1-3 sqrt(d^2 + 2 L^2 (1 - cos alpha)), the other two with +.
    EXPECT_NEAR(startEdges[0], 2 * L, 1e-9 * L);
    EXPECT_NEAR(startEdges[5], 2 * L, 1e-9 * L);
    EXPECT_NEAR(startEdges[1], std::sqrt(d * d + 2.0 * L * L * (1 - cosTwist)), 1e-9 * L);
    EXPECT_NEAR(startEdges[2], std::sqrt(d * d + 2.0 * L * L * (1 + cosTwist)), 1e-9 * L);
    const Invariants first = invariantsOf(start, n);

    std::vector<bool> seen(static_cast<std::size_t>(4 * n), false);
    KaleidoModel previous = built(n, L, 359);
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const KaleidoModel m = built(n, L, turn);
        for (std::int32_t i = 0; i < 2 * n; ++i) {
            ASSERT_LE(length(m.Vertices[i] - previous.Vertices[i]), 0.05 * 2 * L) << "vertex " << i;
        }
        const Invariants now = invariantsOf(m, n);
        ASSERT_NEAR(now.e1, first.e1, 1e-9 * std::abs(first.e1));
        ASSERT_NEAR(now.e2, first.e2, 1e-9 * std::abs(first.e1));
        for (std::int32_t i = 0; i < n; ++i) {
            SCOPED_TRACE("link " + std::to_string(i));
            const Tetrahedron t = link(m, i);
            for (std::size_t e = 0; e < Edges.size(); ++e) {
                const double edge = length(t[Edges[e][1]] - t[Edges[e][0]]);
                ASSERT_NEAR(edge / startEdges[e], 1.0, 1e-9) << "edge " << e;
            }
            const TPoint3D b = hingeDirection(m, i);
            const TPoint3D next = hingeDirection(m, i + 1);
            const TPoint3D side = hingeMidpoint(m, i + 1) - hingeMidpoint(m, i);
            ASSERT_NEAR(dot(b, next), cosTwist, 1e-9);
            ASSERT_NEAR(length(side) / d, 1.0, 1e-9);
            ASSERT_NEAR(dot(side, b) / d, 0.0, 1e-9);
            ASSERT_NEAR(dot(side, next) / d, 0.0, 1e-9);
            // One sense of twist all round: the ring is chiral.
            ASSERT_GT(dot(cross(b, next), side), 0.0);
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
        // Collisions at every third degree, to keep the sweep quick under the
        // sanitizers; the report samples every tenth of a degree.
        for (std::int32_t i = 0; turn % CollisionStride == 0 && i < n; ++i) {
            for (std::int32_t j = i + 1; j < n; ++j) {
                const Tetrahedron a = link(m, i);
                const Tetrahedron b = link(m, j);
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
