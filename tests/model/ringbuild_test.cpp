// The builds of the rigid and the Moebius ring as the drawing pass and the
// files read them, through the one door: what a count without a ring
// leaves, what a build leaves alone, the layout of the arrays, the angle
// and the edge at their extremes, known coordinates.
#include "markedmodel.h"
#include "moebiusring.h"
#include "rigidring.h"
#include "ringcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace kaleido {
namespace {

constexpr auto IntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto IntMax = std::numeric_limits<std::int32_t>::max();

struct Known {
    std::int32_t count;
    std::int32_t turn;
    int index;
    TPoint3D expected;
};

struct BuildCase {
    const char* name;
    RingModel ring;
    std::vector<std::int32_t> (*counts)();
    std::vector<std::int32_t> unsupported;
    // Turns are compared mod 360 at this count.
    std::int32_t turnCount;
    std::vector<Known> known;
    // The ring's own functions at a count it has no ring for.
    void (*checkUnsupported)(std::int32_t count);
    // The ring's own layout: its wrap-around copies and its face table.
    void (*checkLayout)(KaleidoModel& m, std::int32_t n);
};

void checkRigidUnsupported(std::int32_t count) {
    EXPECT_FALSE(rigidRingSupports(count));
    RingHinges hinges;
    EXPECT_FALSE(rigidRingHinges(count, 0.5L, 1.5L, hinges));
}

void checkMoebiusUnsupported(std::int32_t count) {
    EXPECT_FALSE(moebiusRingSupports(count));
    EXPECT_EQ(moebiusRingTwist(count), 0.0);
    EXPECT_EQ(moebiusRingModulus(count), 0.0);
    RingHinges hinges;
    EXPECT_FALSE(moebiusRingHinges(count, 0.5L, hinges));
}

// The copies repeat the ring, and the faces are kaleidober's.
void checkRigidLayout(KaleidoModel& m, std::int32_t n) {
    KaleidoModel reference;
    kaleidober(reference, n, L, 0);
    for (int k = 0; k <= 2 * n + 8; ++k) {
        EXPECT_EQ(m.Vertices[k], m.Vertices[k % (2 * n)]) << k;
    }
    for (int j = 0; j < 4 * n; ++j) {
        EXPECT_EQ(m.Faces[j], reference.Faces[j]) << j;
    }
}

// The closing link meets hinge 0 reversed: copy 2n + i holds vertex i xor 1,
// and the model says so until another ring is built into it. Faces: four
// per link on its own four vertices.
void checkMoebiusLayout(KaleidoModel& m, std::int32_t n) {
    EXPECT_TRUE(m.ClosesReversed);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(m.Vertices[2 * n + k], m.Vertices[k ^ 1]) << k;
    }
    for (int j = 0; j < 4 * n; ++j) {
        const TFace& f = m.Faces[j];
        for (std::int32_t corner : {f.A, f.B, f.C}) {
            EXPECT_GE(corner, 2 * (j / 4)) << j;
            EXPECT_LE(corner, 2 * (j / 4) + 3) << j;
        }
        EXPECT_TRUE(f.A != f.B && f.B != f.C && f.A != f.C) << j;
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

const std::vector<BuildCase> Rings{
    {"Rigid",
     RingModel::Rigid,
     [] { return ringCounts(RingModel::Rigid); },
     {IntMin, -6, -1, 0, 1, 4, 5, 7, 21, 23, 24, IntMax},
     8,
     {
         // The inner ends of the three radial hinges nearly meet on the axis.
         {6, 0, 0, {0.5480843, 0.0539816, 0}},
         {6, 30, 3, {114.0732730, 251.7650785, 31.9143211}},
         {12, 30, 5, {169.2794488, 373.6077050, -38.2731605}},
         {22, 200, 43, {547.2449207, -103.7852499, -120.2061331}},
     },
     checkRigidUnsupported,
     checkRigidLayout},
    {"Moebius",
     RingModel::Moebius,
     [] { return ringCounts(RingModel::Moebius); },
     {IntMin, -7, -1, 0, 1, 5, 6, 23, 24, IntMax},
     9,
     {
         {7, 0, 0, {218.6238378, -0.7092405, -117.9408948}},
         {7, 90, 5, {-2.6521831, 31.7339085, -73.4867050}},
         {9, 200, 17, {137.7150848, -57.0144224, 124.4448614}},
         {12, 33, 30, {-17.1738140, 378.9933204, -87.9269509}},
         {22, 359, 43, {646.7271357, -141.1118075, -32.8541104}},
     },
     checkMoebiusUnsupported,
     checkMoebiusLayout},
};

class RingBuild : public ::testing::TestWithParam<BuildCase> {
protected:
    KaleidoModel built(std::int32_t n, std::int32_t edge, std::int32_t turn) const {
        return kaleido::built(GetParam().ring, n, edge, turn);
    }
    std::int32_t smallest() const { return GetParam().counts().front(); }
};

TEST_P(RingBuild, UnsupportedCountsLeaveAnEmptyModel) {
    for (std::int32_t count : GetParam().unsupported) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(ringSupports(GetParam().ring, count));
        const KaleidoModel before = marked();
        KaleidoModel m = before;
        EXPECT_FALSE(buildRing(m, {GetParam().ring, count, L, 30}));
        EXPECT_EQ(m.VertexCount, 0);
        EXPECT_EQ(m.FaceCount, 0);
        EXPECT_EQ(m.Vertices, before.Vertices);
        EXPECT_EQ(m.Faces, before.Faces);
        EXPECT_EQ(m.ProbeA, before.ProbeA);
        EXPECT_EQ(m.TurnAngle, before.TurnAngle);
        EXPECT_EQ(m.EdgeLength, before.EdgeLength);
        GetParam().checkUnsupported(count);
    }
    for (std::int32_t count : GetParam().counts()) {
        EXPECT_TRUE(ringSupports(GetParam().ring, count));
    }
}

TEST_P(RingBuild, EntriesAboveThoseInUseKeepTheirValues) {
    const KaleidoModel before = marked();
    for (std::int32_t n : {smallest(), 12, MaxTetrahedra}) {
        SCOPED_TRACE(n);
        KaleidoModel m = before;
        ASSERT_TRUE(buildRing(m, {GetParam().ring, n, L, 10}));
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

// The layout the drawing pass reads: the ring's wrap-around copies and
// face table, the faces' Ids, and probe points rounded once from extended
// sums.
TEST_P(RingBuild, FillsTheLayoutTheDrawingPassReads) {
    for (std::int32_t n : GetParam().counts()) {
        SCOPED_TRACE(n);
        KaleidoModel m = built(n, L, 33);
        for (int j = 0; j < 4 * n; ++j) {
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
        GetParam().checkLayout(m, n);
    }
}

TEST_P(RingBuild, StoresAngleAndLengthLikeKaleidober) {
    for (std::int32_t turn : {0, 30, -30, 400}) {
        KaleidoModel reference;
        kaleidober(reference, 12, -5, turn);
        const KaleidoModel m = built(12, -5, turn);
        EXPECT_EQ(m.TurnAngle, reference.TurnAngle) << turn;
        EXPECT_EQ(m.EdgeLength, -5);
    }
}

TEST_P(RingBuild, TurningAngleIsTakenModThreeSixty) {
    // INT32_MIN = -5965233 * 360 + 232 and INT32_MAX = 5965232 * 360 + 127.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases{
        {360, 0}, {-1, 359}, {725, 5}, {-360, 0}, {IntMin, 232}, {IntMax, 127}};
    const std::int32_t n = GetParam().turnCount;
    for (const auto& [turn, residue] : cases) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(built(n, L, turn).Vertices, built(n, L, residue).Vertices);
    }
}

TEST_P(RingBuild, SizeIsTheEdgeLengthsAbsoluteValue) {
    EXPECT_EQ(built(10, -L, 70).Vertices, built(10, L, 70).Vertices);
    const KaleidoModel unit = built(10, 1, 70);
    const KaleidoModel huge = built(10, IntMin, 70);
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(huge.Vertices[i].x, 2147483648.0 * unit.Vertices[i].x, 1e-6 * 2147483648.0);
    }
    for (std::int32_t edge : {IntMin, -1, 0, 1, IntMax}) {
        for (std::int32_t turn : {IntMin, -1, 0, 1, 361, IntMax}) {
            for (std::int32_t n : {smallest(), MaxTetrahedra}) {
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
    const KaleidoModel zero = built(smallest(), 0, 10);
    for (int i = 0; i < 2 * smallest(); ++i) {
        EXPECT_EQ(zero.Vertices[i], (TPoint3D{0, 0, 0})) << i;
    }
    EXPECT_EQ(zero.Faces, built(smallest(), L, 10).Faces);
}

// Known coordinates, so that a change of the motion, the placement or their
// rounding shows.
TEST_P(RingBuild, MatchesKnownCoordinates) {
    for (const Known& c : GetParam().known) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.turn << " " << c.index);
        const TPoint3D v = built(c.count, L, c.turn).Vertices[c.index];
        EXPECT_NEAR(v.x, c.expected.x, 5e-7);
        EXPECT_NEAR(v.y, c.expected.y, 5e-7);
        EXPECT_NEAR(v.z, c.expected.z, 5e-7);
    }
}

INSTANTIATE_TEST_SUITE_P(Rings, RingBuild, ::testing::ValuesIn(Rings),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace kaleido
