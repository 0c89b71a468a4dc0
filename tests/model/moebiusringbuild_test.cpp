// The Moebius ring's build as the drawing pass and the files read it: the
// layout of its arrays with the reversed wrap-around copies, what it
// leaves alone, its inputs at their extremes.
#include "moebiusring.h"
#include "moebiusringcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace kaleido::moebius {
namespace {

constexpr auto IntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto IntMax = std::numeric_limits<std::int32_t>::max();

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

TEST(MoebiusRingBuild, UnsupportedCountsLeaveAnEmptyModel) {
    for (std::int32_t count : {IntMin, -7, -1, 0, 1, 5, 6, 23, 24, IntMax}) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(moebiusRingSupports(count));
        EXPECT_EQ(moebiusRingTwist(count), 0.0);
        EXPECT_EQ(moebiusRingModulus(count), 0.0);
        const KaleidoModel before = marked();
        KaleidoModel m = before;
        EXPECT_FALSE(buildMoebiusRing(m, count, L, 30));
        EXPECT_EQ(m.VertexCount, 0);
        EXPECT_EQ(m.FaceCount, 0);
        EXPECT_EQ(m.Vertices, before.Vertices);
        EXPECT_EQ(m.Faces, before.Faces);
        EXPECT_EQ(m.ProbeA, before.ProbeA);
        EXPECT_EQ(m.TurnAngle, before.TurnAngle);
        EXPECT_EQ(m.EdgeLength, before.EdgeLength);
        MoebiusHinges hinges;
        EXPECT_FALSE(moebiusRingHinges(count, 0.5L, hinges));
    }
    for (std::int32_t count : moebiusCounts()) {
        EXPECT_TRUE(moebiusRingSupports(count));
    }
}

TEST(MoebiusRingBuild, EntriesAboveThoseInUseKeepTheirValues) {
    const KaleidoModel before = marked();
    for (std::int32_t n : {7, 12, 22}) {
        SCOPED_TRACE(n);
        KaleidoModel m = before;
        ASSERT_TRUE(buildMoebiusRing(m, n, L, 10));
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

// The closing link meets hinge 0 reversed: copy 2n + i holds vertex i xor 1,
// and the model says so until another ring is built into it. Faces: four
// per link on its own four vertices, Ids in order, probes as the other
// rings round them.
TEST(MoebiusRingBuild, FillsTheLayoutTheDrawingPassReads) {
    for (std::int32_t n : moebiusCounts()) {
        SCOPED_TRACE(n);
        KaleidoModel m = built(n, L, 33);
        EXPECT_TRUE(m.ClosesReversed);
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(m.Vertices[2 * n + k], m.Vertices[k ^ 1]) << k;
        }
        for (int j = 0; j < 4 * n; ++j) {
            const TFace& f = m.Faces[j];
            EXPECT_EQ(f.Id, j);
            for (std::int32_t corner : {f.A, f.B, f.C}) {
                EXPECT_GE(corner, 2 * (j / 4)) << j;
                EXPECT_LE(corner, 2 * (j / 4) + 3) << j;
            }
            EXPECT_TRUE(f.A != f.B && f.B != f.C && f.A != f.C) << j;
            const TPoint3D& p = m.Vertices[f.A];
            const TPoint3D& q = m.Vertices[f.B];
            const TPoint3D& r = m.Vertices[f.C];
            const auto weighted = [](double first, double second, double third) {
                return static_cast<double>(((2.0L * first + second) + third) / 4.0L);
            };
            EXPECT_EQ(m.ProbeA[j].x, weighted(p.x, q.x, r.x)) << j;
            EXPECT_EQ(m.ProbeB[j].y, weighted(q.y, p.y, r.y)) << j;
            const auto last = [](double first, double second, double third) {
                return static_cast<double>(
                    (static_cast<long double>(first) + second + 2.0L * third) / 4.0L);
            };
            EXPECT_EQ(m.ProbeC[j].z, last(p.z, q.z, r.z)) << j;
        }
        // Every link has the same face table, shifted by its vertices.
        for (int j = 4; j < 4 * n; ++j) {
            const TFace& f = m.Faces[j];
            const TFace& g = m.Faces[j % 4];
            const int shift = 2 * (j / 4);
            EXPECT_EQ((TFace{f.A - shift, f.B - shift, f.C - shift, 0}), (TFace{g.A, g.B, g.C, 0}))
                << j;
        }
        kaleidober(m, n, L, 33);
        EXPECT_FALSE(m.ClosesReversed);
        EXPECT_EQ(m.Vertices[2 * n], m.Vertices[0]);
    }
}

TEST(MoebiusRingBuild, StoresAngleAndLengthLikeKaleidober) {
    for (std::int32_t turn : {0, 30, -30, 400}) {
        KaleidoModel reference;
        kaleidober(reference, 12, -5, turn);
        const KaleidoModel m = built(12, -5, turn);
        EXPECT_EQ(m.TurnAngle, reference.TurnAngle) << turn;
        EXPECT_EQ(m.EdgeLength, -5);
    }
}

TEST(MoebiusRingBuild, TurningAngleIsTakenModThreeSixty) {
    // INT32_MIN = -5965233 * 360 + 232 and INT32_MAX = 5965232 * 360 + 127.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases{
        {360, 0}, {-1, 359}, {725, 5}, {-360, 0}, {IntMin, 232}, {IntMax, 127}};
    for (const auto& [turn, residue] : cases) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(built(9, L, turn).Vertices, built(9, L, residue).Vertices);
    }
}

TEST(MoebiusRingBuild, SizeIsTheEdgeLengthsAbsoluteValue) {
    EXPECT_EQ(built(10, -L, 70).Vertices, built(10, L, 70).Vertices);
    const KaleidoModel unit = built(10, 1, 70);
    const KaleidoModel huge = built(10, IntMin, 70);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(huge.Vertices[i].x, 2147483648.0 * unit.Vertices[i].x, 1e-6 * 2147483648.0);
    }
    for (std::int32_t edge : {IntMin, -1, 0, 1, IntMax}) {
        for (std::int32_t turn : {IntMin, -1, 0, 1, 361, IntMax}) {
            for (std::int32_t n : {7, 22}) {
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
    const KaleidoModel zero = built(7, 0, 10);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(zero.Vertices[i], (TPoint3D{0, 0, 0})) << i;
    }
    EXPECT_EQ(zero.Faces, built(7, L, 10).Faces);
}

// The hinges at any angle agree with the cached whole degrees and repeat
// after one period.
TEST(MoebiusRingHinges, MatchTheBuildAndRepeatAfterOnePeriod) {
    constexpr long double Pi = std::numbers::pi_v<long double>;
    for (std::int32_t n : {7, 16}) {
        for (std::int32_t turn : {0, 40, 271}) {
            SCOPED_TRACE(testing::Message() << n << " at " << turn);
            MoebiusHinges hinges;
            ASSERT_TRUE(moebiusRingHinges(n, turn * Pi / 180, hinges));
            const KaleidoModel m = built(n, 1000, turn);
            for (std::int32_t k = 0; k < n; ++k) {
                const TPoint3D lower = scaled(1000, hinges.midpoints[k] - hinges.directions[k]);
                const TPoint3D upper = scaled(1000, hinges.midpoints[k] + hinges.directions[k]);
                EXPECT_NEAR(length(lower - m.Vertices[2 * k]), 0.0, 1e-9) << k;
                EXPECT_NEAR(length(upper - m.Vertices[2 * k + 1]), 0.0, 1e-9) << k;
            }
        }
        MoebiusHinges early;
        MoebiusHinges late;
        ASSERT_TRUE(moebiusRingHinges(n, 0.3L, early));
        ASSERT_TRUE(moebiusRingHinges(n, 0.3L + 2 * Pi, late));
        for (std::int32_t k = 0; k < n; ++k) {
            EXPECT_NEAR(length(early.midpoints[k] - late.midpoints[k]), 0.0, 1e-12);
            EXPECT_NEAR(length(early.directions[k] - late.directions[k]), 0.0, 1e-12);
        }
    }
}

// Known coordinates, so that a change of the motion, the placement or their
// rounding shows.
TEST(MoebiusRingBuild, MatchesKnownCoordinates) {
    struct Known {
        std::int32_t count;
        std::int32_t turn;
        int index;
        TPoint3D expected;
    };
    const std::vector<Known> cases{
        {7, 0, 0, {218.6238378, -0.7092405, -117.9408948}},
        {7, 90, 5, {-2.6521831, 31.7339085, -73.4867050}},
        {9, 200, 17, {137.7150848, -57.0144224, 124.4448614}},
        {12, 33, 30, {-17.1738140, 378.9933204, -87.9269509}},
        {22, 359, 43, {646.7271357, -141.1118075, -32.8541104}},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.turn << " " << c.index);
        const TPoint3D v = built(c.count, L, c.turn).Vertices[c.index];
        EXPECT_NEAR(v.x, c.expected.x, 5e-7);
        EXPECT_NEAR(v.y, c.expected.y, 5e-7);
        EXPECT_NEAR(v.z, c.expected.z, 5e-7);
    }
}

} // namespace
} // namespace kaleido::moebius
