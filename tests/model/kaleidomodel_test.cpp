/*
 * Pins down the ring of tetrahedra that kaleidober() writes into a KaleidoModel: vertices, faces,
 * probe points, counts and turning angle. Hinge i owns vertices 2i and 2i + 1, and tetrahedron i
 * spans hinges i and i + 1 with faces 4i to 4i + 3. Most tests build a fresh model through built()
 * and compare it with known numbers or with geometric rules. Those about clamping and untouched
 * entries start from marked() instead, so that they control what the arrays held before the build.
 */
#include "kaleidomodel.h"
#include "markedmodel.h"
#include "vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kaleido {
namespace {

// Half a unit in the sixth decimal, the most by which a value rounded to six places can be off.
constexpr double SixDecimals = 5e-7;

KaleidoModel built(std::int32_t n, std::int32_t edge, std::int32_t turn) {
    KaleidoModel m;
    kaleidober(m, n, edge, turn);
    return m;
}

struct VertexCase {
    const char* name;
    std::int32_t count;
    std::int32_t turn;
    int index;
    TPoint3D expected;
    double tolerance;
};

class ModelVertices : public ::testing::TestWithParam<VertexCase> {};

TEST_P(ModelVertices, MatchesKnownCoordinates) {
    const VertexCase& c = GetParam();
    const KaleidoModel m = built(c.count, 120, c.turn);
    const TPoint3D& v = m.Vertices[c.index];
    EXPECT_NEAR(v.x, c.expected.x, c.tolerance);
    EXPECT_NEAR(v.y, c.expected.y, c.tolerance);
    EXPECT_NEAR(v.z, c.expected.z, c.tolerance);
}

// Hinge 0 shows the pattern. Its midpoint stays at radius 200 and its half length is 120, so at
// turn 0 it lies flat from radius 80 to 320, and at turn 90 it stands upright from z = 120 to
// -120. The names become part of the test names, so they must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    KnownRings, ModelVertices,
    ::testing::Values(
        VertexCase{"Default0", 12, 0, 0, {79.614778, 7.841371, 0}, SixDecimals},
        VertexCase{"Default1", 12, 0, 1, {318.459113, 31.365485, 0}, SixDecimals},
        VertexCase{"Default2", 12, 0, 2, {162.569337, 116.495539, -120}, SixDecimals},
        VertexCase{"Default3", 12, 0, 3, {162.569337, 116.495539, 120}, SixDecimals},
        VertexCase{"Six2", 6, 0, 2, {82.541406, 182.172765, -120}, SixDecimals},
        VertexCase{"Six3", 6, 0, 3, {82.541406, 182.172765, 120}, SixDecimals},
        VertexCase{"Turn30_0", 12, 30, 0, {95.614315, 9.417188, 60}, SixDecimals},
        VertexCase{"Turn30_1", 12, 30, 1, {302.459576, 29.789668, -60}, SixDecimals},
        VertexCase{"Turn30_2", 12, 30, 2, {113.798536, 81.546878, -103.923048}, SixDecimals},
        VertexCase{"Turn30_3", 12, 30, 3, {211.340138, 151.444201, 103.923048}, SixDecimals},
        VertexCase{"Turn90_0", 12, 90, 0, {199.036945, 19.603428, 120}, SixDecimals},
        VertexCase{"Turn90_1", 12, 90, 1, {199.036945, 19.603428, -120}, SixDecimals},
        VertexCase{"Turn90_2", 12, 90, 2, {65.027735, 46.598216, 0}, SixDecimals},
        VertexCase{"Turn90_3", 12, 90, 3, {260.110939, 186.392863, 0}, SixDecimals},
        VertexCase{"Turn180_0", 12, 180, 0, {318.459113, 31.365485, 0}, SixDecimals},
        VertexCase{"Turn180_2", 12, 180, 2, {162.569337, 116.495539, 120}, SixDecimals}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ModelBuild, StoresTheTurningAngleFromExtendedArithmetic) {
    // Plain double arithmetic would give 0.5235987755982988.
    EXPECT_EQ(built(12, 120, 30).TurnAngle, 0.5235987755982989);
    EXPECT_EQ(built(12, 120, 0).TurnAngle, 0.0);
}

TEST(ModelBuild, ExactZerosOnlyToWithinRounding) {
    const KaleidoModel m = built(12, 120, 90);
    EXPECT_NEAR(m.Vertices[2].z, 0.0, 1e-12);
    const KaleidoModel half = built(12, 120, 180);
    // Half a turn swaps the two ends of a hinge. The step of 2 visits the first end of each of the
    // 12 hinges, which must land on the second end of the unturned ring.
    for (int i = 0; i < 24; i += 2) {
        const KaleidoModel zero = built(12, 120, 0);
        EXPECT_NEAR(length(half.Vertices[i] - zero.Vertices[i + 1]), 0.0, 1e-12) << i;
    }
}

// The expected faces start at index first; the fourth number in each is the face's own index.
struct FaceTableCase {
    std::int32_t count;
    int first;
    std::vector<TFace> expected;
};

// From base vertex b = 2i, an even tetrahedron starts with (b, b+2, b+1) and an odd one with (b,
// b+1, b+2); the other three faces are mirrored likewise. Faces 44 to 47 belong to tetrahedron 11
// and b = 22. They name vertices 24 and 25, the copies of 0 and 1 beyond the 24 that VertexCount
// reports, so face indices are not wrapped.
TEST(ModelBuild, FaceTableWindsEvenAndOddTetrahedraOppositely) {
    const std::vector<FaceTableCase> cases{
        {6,
         0,
         {{0, 2, 1, 0},
          {0, 1, 3, 1},
          {0, 3, 2, 2},
          {1, 2, 3, 3},
          {2, 3, 4, 4},
          {2, 5, 3, 5},
          {2, 4, 5, 6},
          {3, 5, 4, 7}}},
        {6, 20, {{10, 11, 12, 20}, {10, 13, 11, 21}, {10, 12, 13, 22}, {11, 13, 12, 23}}},
        {12, 44, {{22, 23, 24, 44}, {22, 25, 23, 45}, {22, 24, 25, 46}, {23, 25, 24, 47}}},
        {1, 0, {{0, 2, 1, 0}, {0, 1, 3, 1}, {0, 3, 2, 2}, {1, 2, 3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const KaleidoModel m = built(c.count, 120, 0);
        EXPECT_EQ(m.FaceCount, 4 * c.count);
        EXPECT_EQ(m.VertexCount, 2 * c.count);
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(m.Faces[c.first + k], c.expected[k]) << "face " << c.first + k;
        }
    }
}

// Each probe is the mean of the face's corners with its own corner counted twice. Face 0 has
// corners 0, 2 and 1 with z = 0, -120 and 0, so ProbeA gets z = (2 x 0 - 120 + 0) / 4 = -30 and
// ProbeB gets (0 - 2 x 120 + 0) / 4 = -60.
TEST(ModelBuild, ProbePointsWeighTheirCorner) {
    const KaleidoModel m = built(6, 120, 0);
    const std::vector<std::pair<TPoint3D, TPoint3D>> probes{
        {m.ProbeA[0], {140.057519, 57.305248, -30}},
        {m.ProbeB[0], {140.789176, 100.888097, -60}},
        {m.ProbeC[0], {199.768602, 63.186277, -30}},
    };
    for (const auto& [actual, expected] : probes) {
        EXPECT_NEAR(actual.x, expected.x, SixDecimals);
        EXPECT_NEAR(actual.y, expected.y, SixDecimals);
        EXPECT_NEAR(actual.z, expected.z, SixDecimals);
    }
}

TEST(ModelBuild, WrapAroundCopiesRepeatThePeriod) {
    for (std::int32_t n : {1, 2, 3, 4, 5, 12, 22}) {
        SCOPED_TRACE(n);
        const KaleidoModel m = built(n, 120, 17);
        // The copies run through index 2n + 8, nine entries past the ring's own. For n = 1 the
        // indices 2 to 10 repeat vertices 0 and 1 over and over.
        for (int k = 0; k <= 2 * n + 8; ++k) {
            EXPECT_EQ(m.Vertices[k], m.Vertices[k % (2 * n)]) << k;
        }
    }
}

TEST(ModelBuild, EntriesAboveThoseInUseKeepTheirValues) {
    const KaleidoModel before = marked();
    for (std::int32_t n : {0, 1, 7, 22}) {
        SCOPED_TRACE(n);
        KaleidoModel m = before;
        kaleidober(m, n, 120, 0);
        // The first vertex left alone comes after the nine copies: index 23 for n = 7. An empty
        // ring writes no copies either, so there the check starts at 0.
        for (int i = (n == 0 ? 0 : 2 * n + 9); i < ModelCapacity; ++i) {
            EXPECT_EQ(m.Vertices[i], before.Vertices[i]) << i;
        }
        for (int j = 4 * n; j < ModelCapacity; ++j) {
            EXPECT_EQ(m.Faces[j], before.Faces[j]) << j;
            EXPECT_EQ(m.ProbeA[j], before.ProbeA[j]) << j;
            EXPECT_EQ(m.ProbeC[j], before.ProbeC[j]) << j;
        }
    }
}

TEST(ModelBuild, CountsTheArraysCannotHoldAreClamped) {
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    // Negative counts become 0 and those above 22 become 22; the pairs on both sides of each limit
    // catch a bound that is off by one.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases{
        {low, 0}, {-1, 0}, {0, 0}, {1, 1}, {6, 6}, {20, 20}, {22, 22}, {23, 22}, {high, 22}};
    for (const auto& [requested, used] : cases) {
        SCOPED_TRACE(requested);
        EXPECT_EQ(usableTetrahedronCount(requested), used);
        KaleidoModel m = marked();
        kaleidober(m, requested, 120, 0);
        EXPECT_EQ(m.VertexCount, 2 * used);
        EXPECT_EQ(m.FaceCount, 4 * used);
    }
}

TEST(ModelBuild, ExtremeEdgeLengthsAndAnglesStayFinite) {
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t edge : {low, -1, 0, 1, high}) {
        for (std::int32_t turn : {low, -1, 0, 1, 361, high}) {
            const KaleidoModel m = built(12, edge, turn);
            // 33 = 2 x 12 + 9 covers the copies as well as the ring's own vertices.
            for (int i = 0; i < 33; ++i) {
                ASSERT_TRUE(std::isfinite(m.Vertices[i].x) && std::isfinite(m.Vertices[i].y) &&
                            std::isfinite(m.Vertices[i].z))
                    << edge << " " << turn << " " << i;
            }
        }
    }
}

TEST(ModelBuild, OddRingClosesWithAFlatTetrahedron) {
    const KaleidoModel m = built(7, 120, 0);
    EXPECT_EQ(m.FaceCount, 28);
    // Tetrahedron 6 joins hinge 6 (vertices 12 and 13) to the copy of hinge 0 (14 and 15). Even
    // hinges lie in the plane z = 0 at turn 0, and with an odd count both of these are even, so
    // all four corners are coplanar.
    for (int k = 12; k <= 15; ++k) {
        EXPECT_EQ(m.Vertices[k].z, 0.0) << k;
    }
}

// Over every whole turning angle: the ring closes, its hinges keep their
// length and place, the tetrahedra alternate in handedness and every face
// points outwards.
TEST(ModelInvariants, HoldAtEveryWholeTurningAngle) {
    constexpr std::int32_t n = 12;
    constexpr double L = 120;
    // Six times the volume of one tetrahedron: two hinge lengths of 2L, the ring radius of 200 and
    // the sine of the angle between neighbouring hinges. For n = 12 and L = 120 that is 800 x
    // 14400 x 0.5 = 5760000, whatever the turn.
    const double triple = 800 * L * L * std::sin(2 * std::numbers::pi / n);
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        SCOPED_TRACE(turn);
        const KaleidoModel m = built(n, 120, turn);
        for (int i = 0; i < n; ++i) {
            const TPoint3D& a = m.Vertices[2 * i];
            const TPoint3D& b = m.Vertices[2 * i + 1];
            ASSERT_NEAR(length(b - a), 2 * L, 1e-9);
            const TPoint3D mid{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
            ASSERT_NEAR(std::hypot(mid.x, mid.y), RingRadius, 1e-9);
            ASSERT_NEAR(mid.z, 0.0, 1e-9);

            // For the last tetrahedron these are vertices 24 and 25, so the copies are tested as
            // the link that closes the ring.
            const TPoint3D& c = m.Vertices[2 * i + 2];
            const TPoint3D& d = m.Vertices[2 * i + 3];
            const double product = dot(b - a, cross(c - a, d - a));
            ASSERT_NEAR(product, i % 2 == 0 ? triple : -triple, 1e-6);

            const int corners[4] = {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3};
            for (int f = 4 * i; f < 4 * i + 4; ++f) {
                const TFace& face = m.Faces[f];
                const TPoint3D& p = m.Vertices[face.A];
                // The winding decides which way this normal points. The one corner not on the face
                // must lie behind its plane, which makes the dot product negative; a face wound
                // the wrong way gives a positive one.
                const TPoint3D normal = cross(m.Vertices[face.B] - p, m.Vertices[face.C] - p);
                for (int corner : corners) {
                    if (corner != face.A && corner != face.B && corner != face.C) {
                        ASSERT_LT(dot(normal, (m.Vertices[corner] - p)), 0.0) << "face " << f;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace kaleido
