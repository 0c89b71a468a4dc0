// The rigid and the Moebius ring over their turn, through the one door:
// rigid tetrahedra, a closed hinge polygon, no jumps, no collisions, faces
// wound outwards and each turning to the viewer at some angle.
#include "moebiusring.h"
#include "rigidring.h"
#include "ringcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace kaleido {
namespace {

struct Ring {
    const char* name;
    RingModel ring;
    std::vector<std::int32_t> (*counts)();
    // The hinges' midpoints lie this many L apart.
    double (*spacing)(std::int32_t n);
    // The cosine of the angle between two consecutive hinges.
    double (*hingeCosine)(std::int32_t n);
    // Collisions are looked for at every this many degrees: the Moebius
    // ring's sweep is slow under the sanitizers, and its report samples
    // every tenth of a degree.
    std::int32_t collisionStride;
};

const std::vector<Ring> Rings{
    {"Rigid", RingModel::Rigid, [] { return ringCounts(RingModel::Rigid); }, rigidRingSpacing,
     [](std::int32_t) { return 0.0; }, 1},
    {"Moebius", RingModel::Moebius, [] { return ringCounts(RingModel::Moebius); },
     [](std::int32_t) { return std::sqrt(2.0); },
     [](std::int32_t n) { return std::cos(moebiusRingTwist(n)); }, 3},
};

// Runs of frames render on several threads at once. A plain test, so that
// it runs before the parameterised ones: in a whole run these builds are
// each count's first use.
TEST(RingFirstUse, ThreadsSharingItBuildTheSameRings) {
    for (const Ring& ring : Rings) {
        SCOPED_TRACE(ring.name);
        using Vertices = std::vector<std::array<TPoint3D, ModelCapacity>>;
        std::array<Vertices, 4> results;
        std::vector<std::thread> threads;
        for (Vertices& rings : results) {
            threads.emplace_back([&rings, &ring] {
                KaleidoModel m;
                for (std::int32_t n : ring.counts()) {
                    buildRing(m, {ring.ring, n, L, 77});
                    rings.push_back(m.Vertices);
                }
            });
        }
        for (std::thread& t : threads) {
            t.join();
        }
        for (const Vertices& rings : results) {
            ASSERT_EQ(rings.size(), ring.counts().size());
            for (std::size_t i = 0; i < rings.size(); ++i) {
                EXPECT_EQ(rings[i], built(ring.ring, ring.counts()[i], L, 77).Vertices);
            }
        }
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

struct TurnCase {
    const Ring* ring;
    std::int32_t n;
};

std::vector<TurnCase> turnCases() {
    std::vector<TurnCase> cases;
    for (const Ring& ring : Rings) {
        for (std::int32_t n : ring.counts()) {
            cases.push_back({&ring, n});
        }
    }
    return cases;
}

class RingTurn : public ::testing::TestWithParam<TurnCase> {};

// Over every whole turning angle: the tetrahedra stay rigid and congruent
// to those at 0 degrees, consecutive hinges keep their angle with their
// midpoints the feet of the common perpendiculars d apart, the hinge
// polygon closes, nothing jumps between degrees (359 to 0 included), no
// two tetrahedra overlap, neighbours meet along their hinge only, faces
// are wound outwards, and every face turns to the viewer at some angle.
TEST_P(RingTurn, StaysRigidClosedAndFreeOfCollisions) {
    const Ring& ring = *GetParam().ring;
    const std::int32_t n = GetParam().n;
    const double d = ring.spacing(n) * L;
    const double cosine = ring.hingeCosine(n);
    const KaleidoModel start = built(ring.ring, n, L, 0);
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
    // Hinge edges 2L; 0-2 and 1-3 sqrt(d^2 + 2 L^2 (1 - cos)), the other two with +.
    EXPECT_NEAR(startEdges[0], 2 * L, 1e-9 * L);
    EXPECT_NEAR(startEdges[5], 2 * L, 1e-9 * L);
    EXPECT_NEAR(startEdges[1], std::sqrt(d * d + 2.0 * L * L * (1 - cosine)), 1e-9 * L);
    EXPECT_NEAR(startEdges[2], std::sqrt(d * d + 2.0 * L * L * (1 + cosine)), 1e-9 * L);

    std::vector<bool> seen(static_cast<std::size_t>(4 * n), false);
    KaleidoModel previous = built(ring.ring, n, L, 359);
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const KaleidoModel m = built(ring.ring, n, L, turn);
        for (std::int32_t i = 0; i < 2 * n; ++i) {
            ASSERT_LE(length(m.Vertices[i] - previous.Vertices[i]), 0.05 * 2 * L) << "vertex " << i;
        }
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
            ASSERT_NEAR(dot(b, next), cosine, 1e-9);
            ASSERT_NEAR(length(side) / d, 1.0, 1e-9);
            ASSERT_NEAR(dot(side, b) / d, 0.0, 1e-9);
            ASSERT_NEAR(dot(side, next) / d, 0.0, 1e-9);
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
        for (std::int32_t i = 0; turn % ring.collisionStride == 0 && i < n; ++i) {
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

INSTANTIATE_TEST_SUITE_P(EveryCount, RingTurn, ::testing::ValuesIn(turnCases()),
                         [](const auto& test) {
                             return std::string(test.param.ring->name) + "_" +
                                    std::to_string(test.param.n);
                         });

} // namespace
} // namespace kaleido
