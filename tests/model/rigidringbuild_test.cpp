// The rigid ring's build as the drawing pass and the files read it: the
// layout of its arrays, what it leaves alone, its inputs at their extremes.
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

// A model whose every entry holds a marker, to see what a build leaves alone.
KaleidoModel marked() {
    KaleidoModel m;
    for (int i = 0; i < ModelCapacity; ++i) {
        const double v = 1000.0 + i;
        m.Vertices[i] = m.ProbeA[i] = m.ProbeB[i] = m.ProbeC[i] = {v, -v, v};
        m.Faces[i] = {-1, -2, -3, -4};
    }
    m.VertexCount = 7;
    m.FaceCount = 9;
    m.TurnAngle = 2.5;
    m.EdgeLength = 77;
    return m;
}

TEST(RigidRingBuild, UnsupportedCountsLeaveAnEmptyModel) {
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t count : {low, -6, -1, 0, 1, 4, 5, 7, 21, 23, 24, high}) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(rigidRingSupports(count));
        const KaleidoModel before = marked();
        KaleidoModel m = before;
        EXPECT_FALSE(buildRigidRing(m, count, L, 30));
        EXPECT_EQ(m.VertexCount, 0);
        EXPECT_EQ(m.FaceCount, 0);
        EXPECT_EQ(m.Vertices, before.Vertices);
        EXPECT_EQ(m.Faces, before.Faces);
        EXPECT_EQ(m.ProbeA, before.ProbeA);
        RigidHinges hinges;
        EXPECT_FALSE(rigidRingHinges(count, 0.5L, 1.5L, hinges));
    }
}

TEST(RigidRingBuild, EntriesAboveThoseInUseKeepTheirValues) {
    const KaleidoModel before = marked();
    for (std::int32_t n : {6, 12, 22}) {
        SCOPED_TRACE(n);
        KaleidoModel m = before;
        ASSERT_TRUE(buildRigidRing(m, n, L, 10));
        EXPECT_EQ(m.VertexCount, 2 * n);
        EXPECT_EQ(m.FaceCount, 4 * n);
        for (int i = 2 * n + 9; i < ModelCapacity; ++i) {
            EXPECT_EQ(m.Vertices[i], before.Vertices[i]) << i;
        }
        for (int j = 4 * n; j < ModelCapacity; ++j) {
            EXPECT_EQ(m.Faces[j], before.Faces[j]) << j;
            EXPECT_EQ(m.ProbeB[j], before.ProbeB[j]) << j;
        }
    }
}

// The layout the drawing pass reads: wrap-around copies, the face table
// with its Ids, and probe points rounded once from extended sums.
TEST(RigidRingBuild, FillsTheLayoutTheDrawingPassReads) {
    for (std::int32_t n : supportedCounts()) {
        SCOPED_TRACE(n);
        KaleidoModel reference;
        kaleidober(reference, n, L, 0);
        const KaleidoModel m = built(n, L, 33);
        for (int k = 0; k <= 2 * n + 8; ++k) {
            EXPECT_EQ(m.Vertices[k], m.Vertices[k % (2 * n)]) << k;
        }
        for (int j = 0; j < 4 * n; ++j) {
            EXPECT_EQ(m.Faces[j], reference.Faces[j]) << j;
            EXPECT_EQ(m.Faces[j].Id, j);
            const TPoint3D& p = m.Vertices[m.Faces[j].A];
            const TPoint3D& q = m.Vertices[m.Faces[j].B];
            const TPoint3D& r = m.Vertices[m.Faces[j].C];
            const auto weighted = [](double first, double second, double third) {
                return static_cast<double>(((2.0L * first + second) + third) / 4.0L);
            };
            EXPECT_EQ(m.ProbeA[j].x, weighted(p.x, q.x, r.x)) << j;
            EXPECT_EQ(m.ProbeA[j].z, weighted(p.z, q.z, r.z)) << j;
            EXPECT_EQ(m.ProbeB[j].y, weighted(q.y, p.y, r.y)) << j;
            const auto last = [](double first, double second, double third) {
                return static_cast<double>(
                    (static_cast<long double>(first) + second + 2.0L * third) / 4.0L);
            };
            EXPECT_EQ(m.ProbeC[j].y, last(p.y, q.y, r.y)) << j;
            EXPECT_EQ(m.ProbeC[j].z, last(p.z, q.z, r.z)) << j;
        }
    }
}

TEST(RigidRingBuild, StoresAngleAndLengthLikeKaleidober) {
    for (std::int32_t turn : {0, 30, -30, 400}) {
        KaleidoModel reference;
        kaleidober(reference, 12, -5, turn);
        const KaleidoModel m = built(12, -5, turn);
        EXPECT_EQ(m.TurnAngle, reference.TurnAngle) << turn;
        EXPECT_EQ(m.EdgeLength, -5);
    }
}

TEST(RigidRingBuild, TurningAngleIsTakenModThreeSixty) {
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    // INT32_MIN = -5965233 * 360 + 232 and INT32_MAX = 5965232 * 360 + 127.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases{
        {360, 0}, {-1, 359}, {725, 5}, {-360, 0}, {low, 232}, {high, 127}};
    for (const auto& [turn, residue] : cases) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(built(8, L, turn).Vertices, built(8, L, residue).Vertices);
    }
}

TEST(RigidRingBuild, SizeIsTheEdgeLengthsAbsoluteValue) {
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(built(10, -L, 70).Vertices, built(10, L, 70).Vertices);
    const KaleidoModel unit = built(10, 1, 70);
    const KaleidoModel huge = built(10, low, 70);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(huge.Vertices[i].x, 2147483648.0 * unit.Vertices[i].x, 1e-6 * 2147483648.0);
    }
    for (std::int32_t edge : {low, -1, 0, 1, high}) {
        for (std::int32_t turn : {low, -1, 0, 1, 361, high}) {
            for (std::int32_t n : {6, 22}) {
                const KaleidoModel m = built(n, edge, turn);
                for (int i = 0; i < 2 * n + 9; ++i) {
                    ASSERT_TRUE(std::isfinite(m.Vertices[i].x) && std::isfinite(m.Vertices[i].y) &&
                                std::isfinite(m.Vertices[i].z))
                        << edge << " " << turn << " " << i;
                }
                for (int j = 0; j < 4 * n; ++j) {
                    ASSERT_TRUE(std::isfinite(m.ProbeA[j].x) && std::isfinite(m.ProbeC[j].z));
                }
            }
        }
    }
    const KaleidoModel zero = built(6, 0, 10);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(zero.Vertices[i], (TPoint3D{0, 0, 0})) << i;
    }
}

// The hinges at any angle and spacing agree with the cached whole degrees
// and scale with the spacing.
TEST(RigidRingHinges, MatchTheBuildAndScaleWithTheSpacing) {
    for (std::int32_t n : {6, 16}) {
        RigidHinges hinges;
        ASSERT_TRUE(rigidRingHinges(n, 40 * std::numbers::pi_v<long double> / 180,
                                    rigidRingSpacing(n), hinges));
        const KaleidoModel m = built(n, 1000, 40);
        for (std::int32_t k = 0; k < n; ++k) {
            const TPoint3D lower = scaled(1000, hinges.midpoints[k] - hinges.directions[k]);
            const TPoint3D upper = scaled(1000, hinges.midpoints[k] + hinges.directions[k]);
            EXPECT_NEAR(length(lower - m.Vertices[2 * k]), 0.0, 1e-9) << k;
            EXPECT_NEAR(length(upper - m.Vertices[2 * k + 1]), 0.0, 1e-9) << k;
        }
        RigidHinges wide;
        ASSERT_TRUE(rigidRingHinges(n, 0.7L, 3.0L, wide));
        RigidHinges narrow;
        ASSERT_TRUE(rigidRingHinges(n, 0.7L, 1.5L, narrow));
        for (std::int32_t k = 0; k < n; ++k) {
            EXPECT_NEAR(length(wide.midpoints[k] - scaled(2, narrow.midpoints[k])), 0.0, 1e-12);
            EXPECT_NEAR(length(wide.directions[k] - narrow.directions[k]), 0.0, 1e-15);
        }
    }
}

// Known coordinates, so that a change of the motion or its rounding shows.
TEST(RigidRingBuild, MatchesKnownCoordinates) {
    struct Known {
        std::int32_t count;
        std::int32_t turn;
        int index;
        TPoint3D expected;
    };
    const std::vector<Known> cases{
        // The inner ends of the three radial hinges nearly meet on the axis.
        {6, 0, 0, {0.5480843, 0.0539816, 0}},
        {6, 30, 3, {114.0732730, 251.7650785, 31.9143211}},
        {12, 30, 5, {169.2794488, 373.6077050, -38.2731605}},
        {22, 200, 43, {547.2449207, -103.7852499, -120.2061331}},
    };
    for (const Known& c : cases) {
        const TPoint3D v = built(c.count, L, c.turn).Vertices[c.index];
        EXPECT_NEAR(v.x, c.expected.x, 5e-7) << c.count << " " << c.turn << " " << c.index;
        EXPECT_NEAR(v.y, c.expected.y, 5e-7) << c.count << " " << c.turn << " " << c.index;
        EXPECT_NEAR(v.z, c.expected.z, 5e-7) << c.count << " " << c.turn << " " << c.index;
    }
}

} // namespace
} // namespace kaleido
