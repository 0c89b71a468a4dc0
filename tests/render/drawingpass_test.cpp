/*
 * Checks the drawing pass step by step, then as a whole. The step tests hand chosen numbers to the
 * tilt, the projection, the sort, the facing test, the shades and the guard-band clipping. The
 * whole-pass tests go through draw(), which builds a ring with kaleidober and runs Paintwmf into a
 * Frame; they look at the faces listed there, and no pixels are painted. After the tilt, y runs to
 * the right on the screen, z runs up, and x is the viewing direction.
 */
#include "drawingpass.h"
#include "extended.h"
#include "guardclip.h"
#include "zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace kaleido {
namespace {

constexpr auto IntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto IntMax = std::numeric_limits<std::int32_t>::max();

// A model holding just the given vertices, as if built with that many.
KaleidoModel withVertices(const std::vector<TPoint3D>& points) {
    // Sets only the points and their count, so a test that needs other state, such as
    // ClosesReversed, sets it afterwards. The points go in unchecked: there must be no more than
    // Vertices can hold.
    KaleidoModel m;
    for (std::size_t i = 0; i < points.size(); ++i) {
        m.Vertices[i] = points[i];
    }
    m.VertexCount = static_cast<std::int32_t>(points.size());
    return m;
}

// The expected turn is x cos + z sin for x and z cos - x sin for z: at 60 degrees (0, 50, 100)
// becomes (86.60, 50, 50). The tilt leaves y alone, so y is compared exactly; the tolerance of 0
// asks the same of x and z at 0 degrees.
TEST(Tilt, RotatesAboutTheYAxis) {
    struct Case {
        std::int32_t degrees;
        TPoint3D in;
        TPoint3D out;
        double tolerance;
    };
    const std::vector<Case> cases{
        {0, {1, 2, 3}, {1, 2, 3}, 0.0},
        {90, {1, 2, 3}, {3, 2, -1}, 1e-15},
        {60, {200, 0, 0}, {100, 0, -173.205081}, 1e-6},
        {60, {0, 50, 100}, {86.602540, 50, 50}, 1e-6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        KaleidoModel m = withVertices({c.in});
        TiltModel(m, degreesToRadians(c.degrees));
        EXPECT_NEAR(m.Vertices[0].x, c.out.x, c.tolerance);
        EXPECT_EQ(m.Vertices[0].y, c.out.y);
        EXPECT_NEAR(m.Vertices[0].z, c.out.z, c.tolerance);
    }
}

TEST(Tilt, TouchesTheVerticesInUseAndFiveCopies) {
    KaleidoModel m;
    kaleidober(m, 12, 120, 0);
    const KaleidoModel before = m;
    TiltModel(m, degreesToRadians(60));
    // Twelve tetrahedra have 24 vertices; five copies after them make 29, indices 0 to 28. The
    // comparison needs every one of these to lie off the y axis, since a point on it would not
    // move.
    for (int i = 0; i <= 28; ++i) {
        EXPECT_NE(m.Vertices[i], before.Vertices[i]) << i;
    }
    for (int i = 29; i <= 32; ++i) {
        EXPECT_EQ(m.Vertices[i], before.Vertices[i]) << i;
    }
}

// The centre is the halved size without its fraction, 396 and 334 for 793 by 669. Scaled y is
// added to the first and scaled z subtracted from the second, so z = -173.2 lands on row 507. The
// tilted x has no influence.
struct PixelCase {
    const char* name;
    double scale;
    std::int32_t width;
    std::int32_t height;
    TPoint3D tilted;
    PixelPoint expected;
};

class Projection : public ::testing::TestWithParam<PixelCase> {};

// A half goes to the even neighbour: 396 + 0.5 gives 396, but 396 + 1.5 gives 398. As 396 and 334
// are even, rounding before or after adding the centre gives the same pixel.
TEST_P(Projection, RoundsHalfToEvenAboutTheCentre) {
    const PixelCase& c = GetParam();
    const KaleidoModel m = withVertices({c.tilted});
    ScreenPoints points;
    projectVertices(m, {0, c.scale, c.width, c.height}, points);
    EXPECT_TRUE(points[0].fits);
    EXPECT_EQ(points[0].pixel, c.expected);
}

// One zoom step is a factor of 1.1: y = 100 becomes 110 zoomed in and 90.9 zoomed out, hence
// columns 506 and 487. The case names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pixels, Projection,
    ::testing::Values(PixelCase{"Centre", 1.0, 793, 669, {0, 0, 0}, {396, 334}},
                      PixelCase{"CentreEven", 1.0, 794, 670, {0, 0, 0}, {397, 335}},
                      PixelCase{"HalvesToEven", 1.0, 793, 669, {0, 100.5, -50.25}, {496, 384}},
                      PixelCase{"HalfDown", 1.0, 793, 669, {0, 0.5, 0}, {396, 334}},
                      PixelCase{"HalfUp", 1.0, 793, 669, {0, 1.5, 0}, {398, 334}},
                      PixelCase{"NegativeHalf", 1.0, 793, 669, {0, -0.5, 0}, {396, 334}},
                      PixelCase{"Tilted200", 1.0, 793, 669, {100, 0, -173.20508}, {396, 507}},
                      PixelCase{"Tilted50", 1.0, 793, 669, {86.6, 50, 50}, {446, 284}},
                      PixelCase{"ZoomedIn", zoomedIn(1.0), 793, 669, {0, 100, 0}, {506, 334}},
                      PixelCase{"ZoomedOut", zoomedOut(1.0), 793, 669, {0, 100, 0}, {487, 334}}),
    [](const auto& test) { return std::string(test.param.name); });

// With fewer than nine vertices the copies go round more than once: for 4 vertices, indices 4 to
// 12 hold points 0 1 2 3 0 1 2 3 0. The points all differ on the screen, so a copy of the wrong
// one is noticed.
TEST(Projection, CopiesTheFirstNinePointsAfterTheLast) {
    for (std::int32_t count : {24, 4, 1}) {
        SCOPED_TRACE(count);
        std::vector<TPoint3D> points;
        for (int i = 0; i < count; ++i) {
            points.push_back({0, 10.0 * i, -3.0 * i});
        }
        const KaleidoModel m = withVertices(points);
        ScreenPoints projected;
        projectVertices(m, {0, 1.0, 793, 669}, projected);
        for (int k = count; k < count + 9; ++k) {
            EXPECT_EQ(projected[k].pixel, projected[k % count].pixel) << k;
        }
    }
}

// A ring that closes with its hinges reversed holds each copy's hinge
// partner after the last vertex; the projection follows the model.
TEST(Projection, CopiesHingePartnersForARingThatClosesReversed) {
    std::vector<TPoint3D> points;
    for (int i = 0; i < 14; ++i) {
        points.push_back({0, 10.0 * i, -3.0 * i});
    }
    KaleidoModel m = withVertices(points);
    m.ClosesReversed = true;
    ScreenPoints projected;
    projectVertices(m, {0, 1.0, 793, 669}, projected);
    // Flipping the lowest bit swaps the two ends of each hinge: index 14 holds vertex 1, index 15
    // vertex 0, and index 22 vertex 9. The last one is why this needs at least ten vertices.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(projected[14 + k].pixel, projected[k ^ 1].pixel) << k;
    }
}

struct SortCase {
    std::vector<double> keys;
    std::vector<std::int32_t> order;
};

// Equal keys do not keep their order, and the result is part of the contract, as it decides which
// of two equally deep faces is painted later. For 2, 2, 1 the first and last entries change
// places, which leaves 2, 1, 0; a stable sort would give 2, 0, 1.
TEST(SortFaces, ReproducesTheExchangeOrderForEqualKeys) {
    const std::vector<SortCase> cases{
        {{2, 2, 1}, {2, 1, 0}},
        {{3, 1, 2, 1}, {1, 3, 2, 0}},
        {{1, 2, 3, 4}, {0, 1, 2, 3}},
        {{3, 2, 1}, {2, 1, 0}},
        {{5}, {0}},
    };
    for (const auto& c : cases) {
        std::array<std::int32_t, DrawOrderCapacity> order{};
        std::array<double, ModelCapacity> keys{};
        const auto n = static_cast<std::int32_t>(c.keys.size());
        for (std::int32_t k = 0; k < n; ++k) {
            order[k] = k;
            keys[k] = c.keys[k];
        }
        SortFaces(order, keys, n);
        EXPECT_EQ(std::vector<std::int32_t>(order.begin(), order.begin() + n), c.order);
        // The keys are sorted in place together with the order, so afterwards keys[k] belongs to
        // face order[k].
        for (std::int32_t k = 0; k + 1 < n; ++k) {
            EXPECT_LE(keys[k], keys[k + 1]);
        }
    }
}

TEST(IsFrontFace, KeepsCounterClockwiseAndEdgeOnFaces) {
    // Tilted (y, z) of the corners: x plays no part.
    const KaleidoModel m = withVertices({{9, 0, 0}, {-9, 1, 0}, {0, 0, 1}, {0, 2, 0}});
    // Twice the signed area in the (y, z) plane decides: corners (0, 0), (1, 0), (0, 1) give +1,
    // and the reverse order gives -1. An area of zero still counts as front.
    EXPECT_TRUE(IsFrontFace(m, 0, 1, 2));
    EXPECT_FALSE(IsFrontFace(m, 0, 2, 1));
    EXPECT_TRUE(IsFrontFace(m, 0, 1, 3)); // on one line
}

TEST(Shades, RampFromDarkestToLightestByPosition) {
    struct Ramp {
        std::int32_t faces;
        std::int32_t first;
        std::int32_t last;
        std::int32_t step;
    };
    // Each row follows one rule: the step is 102 / faces rounded down, and the first shade is 255
    // - faces * step. For 40 faces the step is 2, so the ramp runs from 255 - 80 = 175 to 175 + 39
    // * 2 = 253.
    const std::vector<Ramp> ramps{{24, 159, 251, 4}, {32, 159, 252, 3}, {40, 175, 253, 2},
                                  {48, 159, 253, 2}, {56, 199, 254, 1}, {64, 191, 254, 1},
                                  {72, 183, 254, 1}, {80, 175, 254, 1}};
    for (const auto& r : ramps) {
        SCOPED_TRACE(r.faces);
        EXPECT_EQ(shadeAt(r.faces, 0), r.first);
        EXPECT_EQ(shadeAt(r.faces, r.faces - 1), r.last);
        for (std::int32_t k = 1; k < r.faces; ++k) {
            EXPECT_EQ(shadeAt(r.faces, k) - shadeAt(r.faces, k - 1), r.step);
        }
    }
    EXPECT_EQ(shadeAt(24, 10), 199);
    // By that rule 102 is the last count with a step of at least 1, and its first shade, 255 - 102
    // = 153, is the lower bound here. The upper bound of 254 keeps faces distinct from white.
    for (std::int32_t faces = 1; faces <= 102; ++faces) {
        for (std::int32_t k = 0; k < faces; ++k) {
            ASSERT_GE(shadeAt(faces, k), 153);
            ASSERT_LE(shadeAt(faces, k), 254);
        }
    }
}

struct Drawn {
    KaleidoModel model;
    Frame frame;
};

// Elevation comes before edge here, while kaleidober takes edge and turn together. They share one
// type, so a mix-up would compile. Each call builds a new model, so nothing a pass does to one can
// reach the next.
std::unique_ptr<Drawn> draw(std::int32_t count, std::int32_t elevation, std::int32_t edge,
                            std::int32_t turn, double scale, std::int32_t width,
                            std::int32_t height) {
    auto d = std::make_unique<Drawn>();
    kaleidober(d->model, count, edge, turn);
    Paintwmf(d->model, {elevation, scale, width, height}, d->frame);
    return d;
}

TEST(Paintwmf, DrawsTheDefaultPicture) {
    const auto d = draw(12, 60, 120, 0, 1.0, 793, 669);
    const Frame& f = d->frame;
    ASSERT_EQ(f.drawnCount, 24);
    EXPECT_EQ(f.width, 793);
    EXPECT_EQ(f.height, 669);
    const DrawnFace& first = f.faces[0];
    // Position is the place in the back-to-front order of all 48 faces, face the index in the
    // model. The shade goes by position: 159 + 8 * 2 = 175 here, and 159 + 47 * 2 = 253 for the
    // last face.
    EXPECT_EQ(first.position, 8);
    EXPECT_EQ(first.face, 20);
    EXPECT_EQ(first.shade, 175); // positions 0 to 7 were skipped but took their shades
    ASSERT_EQ(first.cornerCount, 3);
    EXPECT_EQ(first.corners[0], (PixelPoint{479, 236}));
    EXPECT_EQ(first.corners[1], (PixelPoint{479, 116}));
    EXPECT_EQ(first.corners[2], (PixelPoint{388, 265}));
    const DrawnFace& last = f.faces[23];
    EXPECT_EQ(last.position, 47);
    EXPECT_EQ(last.face, 47);
    EXPECT_EQ(last.shade, 253);
    for (std::int32_t i = 1; i < f.drawnCount; ++i) {
        EXPECT_LT(f.faces[i - 1].position, f.faces[i].position);
        EXPECT_FALSE(f.faces[i].clipped);
    }
}

TEST(Paintwmf, TwoPassesOnFreshBuildsAgree) {
    const auto a = draw(14, 35, 90, 123, 0.7, 640, 480);
    const auto b = draw(14, 35, 90, 123, 0.7, 640, 480);
    ASSERT_EQ(a->frame.drawnCount, b->frame.drawnCount);
    for (std::int32_t i = 0; i < a->frame.drawnCount; ++i) {
        const DrawnFace& p = a->frame.faces[i];
        const DrawnFace& q = b->frame.faces[i];
        EXPECT_EQ(p.face, q.face);
        EXPECT_EQ(p.shade, q.shade);
        // Compares the whole corner arrays, including the entries past cornerCount.
        EXPECT_EQ(p.corners, q.corners);
    }
}

TEST(Paintwmf, DrawsNothingWithoutFacesOrAUsableScale) {
    EXPECT_EQ(draw(0, 60, 120, 0, 1.0, 793, 669)->frame.drawnCount, 0);
    // NaN is listed because it fails every ordered comparison, so a test for scale <= 0 alone
    // would let it through.
    for (double scale : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(draw(12, 60, 120, 0, scale, 793, 669)->frame.drawnCount, 0) << scale;
    }
}

bool insideBand(const PixelPoint& p, std::int32_t width, std::int32_t height) {
    return p.x >= -GuardMargin && p.x <= width + GuardMargin && p.y >= -GuardMargin &&
           p.y <= height + GuardMargin;
}

bool withinGuardLimit(const PixelPoint& p) {
    return std::abs(p.x) <= GuardLimit && std::abs(p.y) <= GuardLimit;
}

// Zoomed in so far that corners leave the 32-bit and then the 64-bit range:
// faces are clipped into the guard band, never wrapped. Seen from the side at
// this turning angle a face covers the centre, so the picture never empties.
TEST(Paintwmf, ExtremeZoomClipsIntoTheGuardBand) {
    // At 1.1 per click, 8000 clicks would come to about 1e331, beyond the range of a double. An
    // infinite scale draws nothing, so requiring faces here also requires scaleAfterClicks to stay
    // finite.
    for (std::int32_t clicks : {100, 150, 170, 400, 1000, 7000, 8000, 100000}) {
        SCOPED_TRACE(clicks);
        const auto d = draw(12, 0, 120, 20, scaleAfterClicks(clicks), 793, 669);
        ASSERT_GT(d->frame.drawnCount, 0);
        int clipped = 0;
        for (std::int32_t i = 0; i < d->frame.drawnCount; ++i) {
            const DrawnFace& face = d->frame.faces[i];
            clipped += face.clipped;
            ASSERT_GE(face.cornerCount, 3);
            // Each of the band's four sides can add at most one corner to a convex shape, so a
            // triangle ends with at most 3 + 4 = 7.
            ASSERT_LE(face.cornerCount, 7);
            for (std::int32_t k = 0; k < face.cornerCount; ++k) {
                ASSERT_TRUE(face.clipped ? insideBand(face.corners[k], 793, 669)
                                         : withinGuardLimit(face.corners[k]))
                    << face.face;
            }
        }
        // At 100 clicks no face may be clipped; at 150, a magnification of about 1.6 million, at
        // least one must be. Changing the guard limit or the zoom factor can move this threshold.
        EXPECT_EQ(clipped > 0, clicks >= 150);
    }
}

TEST(Paintwmf, PicturesThatFitKeepThePlainRule) {
    // 100 clicks magnify by about 13780: corners reach millions, inside the guard limit.
    const auto d = draw(12, 60, 120, 0, scaleAfterClicks(100), 793, 669);
    ASSERT_GT(d->frame.drawnCount, 0);
    for (std::int32_t i = 0; i < d->frame.drawnCount; ++i) {
        EXPECT_FALSE(d->frame.faces[i].clipped);
    }
}

TEST(GuardClip, KeepsThePartOfTheTriangleInsideTheBand) {
    // A triangle with a corner far beyond any integer range.
    const std::array<ExactPoint, 3> triangle{{{100, 100}, {1e30L, 200}, {100, 300}}};
    std::array<PixelPoint, MaxFaceCorners> corners{};
    // The band reaches 1000 pixels beyond the 800 by 600 surface, so its right side is at x =
    // 1800. The far corner is cut off and two crossings replace it; so close to the start of such
    // long edges, y has not visibly changed from 100 and 300.
    const int n = clipToGuardBand(triangle, 800, 600, 1000, corners);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(corners[0], (PixelPoint{100, 100}));
    EXPECT_EQ(corners[1], (PixelPoint{1800, 100}));
    EXPECT_EQ(corners[2], (PixelPoint{1800, 300}));
    EXPECT_EQ(corners[3], (PixelPoint{100, 300}));

    const std::array<ExactPoint, 3> outside{{{-1e20L, 0}, {-1e20L, 10}, {-2e20L, 5}}};
    EXPECT_EQ(clipToGuardBand(outside, 800, 600, 1000, corners), 0);

    // Covering the whole band: the band's rectangle.
    const std::array<ExactPoint, 3> huge{{{-1e40L, -1e40L}, {1e40L, -1e40L}, {0, 1e40L}}};
    EXPECT_EQ(clipToGuardBand(huge, 800, 600, 1000, corners), 4);
}

TEST(Paintwmf, ExtremeSettingsNeverLeaveTheArrays) {
    const std::vector<std::int32_t> values{IntMin, -1, 0, 1, 23, IntMax};
    for (std::int32_t count : values) {
        for (std::int32_t elevation : values) {
            for (std::int32_t edge : values) {
                for (std::int32_t turn : values) {
                    const auto d = draw(count, elevation, edge, turn, 1.0, 64, 48);
                    // The requested count may be anything, so the bound uses the count the model
                    // really builds, with four faces to each tetrahedron.
                    ASSERT_LE(d->frame.drawnCount, usableTetrahedronCount(count) * 4);
                }
            }
        }
    }
}

} // namespace
} // namespace kaleido
