// The map from one triangle onto another, and where it refuses.
#include "vector2.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace kaleido {
namespace {

using Triangle = std::array<Vector2, 3>;

// Checks the affine map that triangleToTriangle returns, and the empty optional it returns when
// the first triangle cannot carry one. The first test applies the map's six coefficients by hand
// to each corner and compares the result with the partner corner. The second feeds degenerate or
// non-finite triangles against one fixed target.
TEST(TriangleToTriangle, TakesEachCornerOntoItsPartner) {
    const std::vector<std::pair<Triangle, Triangle>> table{
        {{{{0, 0}, {1, 0}, {0, 1}}}, {{{10, 20}, {110, 30}, {40, 220}}}},
        {{{{5, 5}, {300, 40}, {60, 400}}}, {{{0, 0}, {0, 1}, {1, 0}}}}, // mirrored
        {{{{-3, 7}, {2, -1}, {9, 9}}}, {{{-3, 7}, {2, -1}, {9, 9}}}},   // itself
        {{{{1e6, 1e6}, {1e6 + 1, 1e6}, {1e6, 1e6 + 1}}}, {{{0, 0}, {1, 0}, {0, 1}}}},
    };
    for (const auto& [from, to] : table) {
        const std::optional<Affine2> m = triangleToTriangle(from, to);
        ASSERT_TRUE(m);
        for (int k = 0; k < 3; ++k) {
            // x takes xx, yx and dx, y takes xy, yy and dy. In the first row (0, 0) goes to (10,
            // 20) and (1, 0) to (110, 30), so xx is 100 and xy is 10.
            EXPECT_NEAR(m->xx * from[k].x + m->yx * from[k].y + m->dx, to[k].x, 1e-6) << k;
            EXPECT_NEAR(m->xy * from[k].x + m->yy * from[k].y + m->dy, to[k].y, 1e-6) << k;
        }
    }
}

TEST(TriangleToTriangle, RefusesFlatOrEndlessTriangles) {
    constexpr double Huge = std::numeric_limits<double>::max();
    // A sound target, so that a refusal can only come from the first triangle.
    const Triangle target{{{0, 0}, {1, 0}, {0, 1}}};
    struct Case {
        std::string name;
        Triangle from;
        double flatness;
    };
    // Legs of 1e-5 multiply to 1e-10, below the flatness of 1e-9; the legs of 1e-4 further down
    // give 1e-8, above it. With a flatness of 0.0 an area of exactly 0 is still refused. The sides
    // of the endless triangle overflow to infinity, which a lower bound alone would let through.
    const std::vector<Case> table{
        {"on a line", {{{0, 0}, {1, 1}, {2, 2}}}, 0.0},
        {"one point", {{{4, 4}, {4, 4}, {4, 4}}}, 0.0},
        {"no wider than the flatness", {{{0, 0}, {1e-5, 0}, {0, 1e-5}}}, 1e-9},
        {"an endless area", {{{-Huge, -Huge}, {Huge, -Huge}, {-Huge, Huge}}}, 0.0},
        {"not a number", {{{std::numeric_limits<double>::quiet_NaN(), 0}, {1, 0}, {0, 1}}}, 0.0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(triangleToTriangle(c.from, target, c.flatness));
    }
    // Just wider than the flatness is enough.
    EXPECT_TRUE(triangleToTriangle({{{0, 0}, {1e-4, 0}, {0, 1e-4}}}, target, 1e-9));
}

} // namespace
} // namespace kaleido
