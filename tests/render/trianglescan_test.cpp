/*
 * Checks a row-by-row triangle scan against a slow per-pixel answer. Corners become three integer
 * edges, scanRows hands its spans to a Recorder, and the pixels gathered there must equal the set
 * byHand builds from the same edges. The last test checks which row firstRow returns as the top
 * and bottom limits move.
 */
#include "trianglescan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace kaleido {
namespace {

struct Corner {
    std::int64_t x;
    std::int64_t y;
};

// The edge from `from` to `to`, its weight >= 0 on the side of `inside`.
Edge edgeThrough(Corner from, Corner to, Corner inside) {
    Edge e{-(to.y - from.y), to.x - from.x, 0};
    // Chosen so the weight is 0 at `from`, and so at `to` as well. From (5,5) to (40,5) this gives
    // a = 0, b = 35, c = -175, and the point (5,30) weighs 875, so no flip is needed.
    e.c = -(e.a * from.x + e.b * from.y);
    if (e.a * inside.x + e.b * inside.y + e.c < 0) {
        e = {-e.a, -e.b, -e.c};
    }
    return e;
}

using Pixels = std::set<std::pair<std::int64_t, std::int64_t>>;

// The set alone would hide a pixel painted twice, so repeats are counted apart as failed inserts.
// Both ends of a span are included, and a span with `from` > `to` paints nothing.
struct Recorder {
    Pixels painted;
    int overlaps = 0;
    void paint(std::int64_t y, std::int64_t from, std::int64_t to) {
        for (std::int64_t x = from; x <= to; ++x) {
            overlaps += painted.insert({x, y}).second ? 0 : 1;
        }
    }
};

// Every pixel of the rows whose corner point, or whose centre, lies in the
// triangle, edges included, worked out pixel by pixel.
Pixels byHand(const std::array<Edge, 3>& edges, std::int64_t top, std::int64_t bottom,
              std::int64_t right) {
    Pixels pixels;
    for (std::int64_t y = top; y <= bottom; ++y) {
        for (std::int64_t x = 0; x <= right; ++x) {
            bool corner = true;
            bool centre = true;
            for (const Edge& e : edges) {
                corner = corner && e.a * x + e.b * y + e.c >= 0;
                // The centre is at (x + 1/2, y + 1/2); doubling the whole weight keeps it in
                // integers without changing its sign.
                centre = centre && e.a * (2 * x + 1) + e.b * (2 * y + 1) + 2 * e.c >= 0;
            }
            if (corner || centre) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

TEST(TriangleScan, RowsHoldThePixelsByCornerOrCentreOnceEach) {
    struct Case {
        const char* name;
        std::array<Corner, 3> corners;
    };
    // Edges count as inside, so "one pixel" yields three: (7,7), (8,7) and (7,8) each have their
    // corner point on the triangle.
    const Case cases[] = {
        {"wide", {{{2, 3}, {57, 11}, {20, 40}}}},
        {"flat top and upright side", {{{5, 5}, {40, 5}, {5, 30}}}},
        {"sliver thinner than a pixel", {{{0, 0}, {60, 1}, {61, 2}}}},
        {"tall sliver", {{{10, 0}, {11, 45}, {10, 46}}}},
        {"steep edges", {{{30, 0}, {31, 47}, {29, 47}}}},
        {"beyond the left and right", {{{-20, 4}, {90, 10}, {15, 44}}}},
        {"one pixel", {{{7, 7}, {8, 7}, {7, 8}}}},
    };
    constexpr std::int64_t Top = 0;
    constexpr std::int64_t Bottom = 47;
    constexpr std::int64_t Right = 63;
    for (const Case& c : cases) {
        const auto& p = c.corners;
        // Each edge is paired with the corner opposite it, which tells edgeThrough the inner side.
        const std::array<Edge, 3> edges{edgeThrough(p[1], p[2], p[0]),
                                        edgeThrough(p[2], p[0], p[1]),
                                        edgeThrough(p[0], p[1], p[2])};
        Recorder recorder;
        scanRows(recorder, edges, atCentres(edges), Top, Bottom, Right);
        EXPECT_EQ(recorder.painted, byHand(edges, Top, Bottom, Right)) << c.name;
        EXPECT_EQ(recorder.overlaps, 0) << c.name;
    }
}

// Small triangles in every direction, where a centre just beyond one edge
// and a corner just beyond another leave a pixel out.
TEST(TriangleScan, ManySmallTrianglesMatchThePixelsByHand) {
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::int64_t range) {
        // Unsigned wraparound is intended, and the fixed seed repeats the same triangles on each
        // run. The low bits of such a generator repeat quickly, so the lowest eight are dropped
        // below.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::int64_t>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int k = 0; k < 400; ++k) {
        // Coordinates run from -2 to 17, so some triangles cross the left and top limits of the 0
        // to 19 grid.
        const std::array<Corner, 3> p{{{next(20) - 2, next(20) - 2},
                                       {next(20) - 2, next(20) - 2},
                                       {next(20) - 2, next(20) - 2}}};
        const std::int64_t doubled =
            (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        // Zero doubled area means the corners lie in one line, leaving no inner side to orient the
        // edges by.
        if (doubled == 0) {
            continue;
        }
        const std::array<Edge, 3> edges{edgeThrough(p[1], p[2], p[0]),
                                        edgeThrough(p[2], p[0], p[1]),
                                        edgeThrough(p[0], p[1], p[2])};
        Recorder recorder;
        scanRows(recorder, edges, atCentres(edges), 0, 19, 19);
        ASSERT_EQ(recorder.painted, byHand(edges, 0, 19, 19)) << "triangle " << k;
        ASSERT_EQ(recorder.overlaps, 0) << "triangle " << k;
    }
}

TEST(TriangleScan, FirstRowIsTheFirstWithAPixel) {
    const std::array<Corner, 3> p{{{3, 12}, {40, 20}, {10, 30}}};
    const std::array<Edge, 3> edges{edgeThrough(p[1], p[2], p[0]), edgeThrough(p[2], p[0], p[1]),
                                    edgeThrough(p[0], p[1], p[2])};
    const std::array<Edge, 3> centres = atCentres(edges);
    // The topmost corner (3,12) is itself a pixel's corner point, while the centres of row 11 lie
    // at 11.5, still above the triangle.
    EXPECT_EQ(firstRow(edges, centres, 0, 47, 63), 12);
    EXPECT_EQ(firstRow(edges, centres, 15, 47, 63), 15);
    // Rows above a triangle that starts below `bottom` give `bottom`.
    EXPECT_EQ(firstRow(edges, centres, 0, 8, 63), 8);
}

} // namespace
} // namespace kaleido
