/*
 * Checks the fitting of point sets against answers known beforehand. One centred cloud serves both
 * tests: turned back by a known rotation, it must yield that rotation from bestRotation, and as it
 * stands it must yield the coordinate axes from principalAxes, widest first.
 */
#include "pointfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kaleido {
namespace {

// A nearly flat cloud around a full ellipse: its spread has the three
// coordinate axes, x widest and z flattest.
std::vector<ExtendedPoint> cloud() {
    std::vector<ExtendedPoint> p;
    for (int i = 0; i < 12; ++i) {
        const Extended a = ExtendedPi * i / 6;
        // Over twelve equal steps the mixed products sum to zero, which makes the coordinate axes
        // principal; the squares sum to 54, 13.5 and 0.24.
        p.push_back({3 * std::cos(a), 1.5L * std::sin(a), 0.2L * std::sin(3 * a)});
    }
    const ExtendedPoint c = centroid(p.data(), static_cast<std::int32_t>(p.size()));
    for (ExtendedPoint& q : p) {
        q = q - c;
    }
    return p;
}

// About the axis (1, 2, 2) / 3 by the angle with cosine 0.6.
Rotation knownRotation() {
    // Both 0.36 + 0.64 and (1 + 4 + 4) / 9 are 1, so the rows come out orthonormal.
    const Extended c = 0.6L, s = 0.8L, t = 1 - c;
    const Extended x = 1 / 3.0L, y = 2 / 3.0L, z = 2 / 3.0L;
    return {{ExtendedPoint{c + x * x * t, x * y * t - z * s, x * z * t + y * s},
             ExtendedPoint{y * x * t + z * s, c + y * y * t, y * z * t - x * s},
             ExtendedPoint{z * x * t - y * s, z * y * t + x * s, c + z * z * t}}};
}

TEST(PointFit, BestRotationRecoversAKnownRotation) {
    const std::vector<ExtendedPoint> fixed = cloud();
    const Rotation known = knownRotation();
    std::vector<ExtendedPoint> moving;
    // moving = known^T fixed, so that known takes it back.
    for (const ExtendedPoint& q : fixed) {
        moving.push_back({known.rows[0].x * q.x + known.rows[1].x * q.y + known.rows[2].x * q.z,
                          known.rows[0].y * q.x + known.rows[1].y * q.y + known.rows[2].y * q.z,
                          known.rows[0].z * q.x + known.rows[1].z * q.y + known.rows[2].z * q.z});
    }
    const Rotation found =
        bestRotation(moving.data(), fixed.data(), static_cast<std::int32_t>(fixed.size()));
    for (int r = 0; r < 3; ++r) {
        const ExtendedPoint d = found.rows[r] - known.rows[r];
        // The tolerance is finer than a double resolves near 1, so the rows are subtracted in
        // Extended and only the difference is narrowed.
        EXPECT_NEAR(static_cast<double>(std::sqrt(dot(d, d))), 0.0, 1e-17) << r;
    }
}

TEST(PointFit, PrincipalAxesPutTheFlattestDirectionLast) {
    const std::vector<ExtendedPoint> p = cloud();
    const auto axes = principalAxes(p.data(), static_cast<std::int32_t>(p.size()));
    // An axis may point either way, hence the absolute value.
    EXPECT_NEAR(static_cast<double>(std::fabs(axes[0].x)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(std::fabs(axes[1].y)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(std::fabs(axes[2].z)), 1.0, 1e-15);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // On the diagonal this demands exactly 1.0 after narrowing, as the neighbouring
            // doubles lie further off than 1e-18.
            EXPECT_NEAR(static_cast<double>(dot(axes[i], axes[j])), i == j ? 1.0 : 0.0, 1e-18);
        }
    }
}

} // namespace
} // namespace kaleido
