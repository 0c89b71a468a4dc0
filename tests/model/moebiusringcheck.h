#pragma once
// What the Moebius ring's tests share: its counts, a build that must
// succeed, and the curvature at a hinge read back from the built vertices.

#include "moebiusring.h"
#include "ringcheck.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kaleido::moebius {

inline std::vector<std::int32_t> moebiusCounts() {
    std::vector<std::int32_t> counts;
    for (std::int32_t n = 7; n <= MaxTetrahedra; ++n) {
        counts.push_back(n);
    }
    return counts;
}

inline KaleidoModel built(std::int32_t n, std::int32_t edge, std::int32_t turn) {
    KaleidoModel m;
    EXPECT_TRUE(buildMoebiusRing(m, n, edge, turn));
    return m;
}

// kappa_k = 2 tan(phi_k / 2), phi_k the turn from link k - 1 to link k
// about hinge k's direction, read from the vertices (1 <= k <= n + 1).
inline double curvature(const KaleidoModel& m, std::int32_t k) {
    const TPoint3D before = unit(hingeMidpoint(m, k) - hingeMidpoint(m, k - 1));
    const TPoint3D after = unit(hingeMidpoint(m, k + 1) - hingeMidpoint(m, k));
    const double phi =
        std::atan2(dot(cross(before, after), hingeDirection(m, k)), dot(before, after));
    return 2 * std::tan(phi / 2);
}

} // namespace kaleido::moebius
