#pragma once
// What the tests of the rigid and the Moebius ring share: the edge they
// build with, the counts each has, a build through the one door that must
// succeed, and the links, hinges and curvatures read back from the built
// vertices.

#include "ringmodel.h"
#include "tetrahedra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kaleido {

constexpr std::int32_t L = 120;
constexpr double Pi = std::numbers::pi;

// The counts the ring table gives the kind, all of them.
inline std::vector<std::int32_t> ringCounts(RingModel ring) {
    const RingCounts& c = ringFacts(ring).counts;
    std::vector<std::int32_t> counts;
    for (std::int32_t n = c.fewest; n <= c.most; n += c.step) {
        counts.push_back(n);
    }
    return counts;
}

inline KaleidoModel built(RingModel ring, std::int32_t n, std::int32_t edge, std::int32_t turn) {
    KaleidoModel m;
    EXPECT_TRUE(buildRing(m, {ring, n, edge, turn}));
    return m;
}

// Link i: vertices 2i..2i+3, the last reaching into the wrap-around copies.
inline Tetrahedron link(const KaleidoModel& m, std::int32_t i) {
    return {m.Vertices[2 * i], m.Vertices[2 * i + 1], m.Vertices[2 * i + 2], m.Vertices[2 * i + 3]};
}

inline TPoint3D hingeMidpoint(const KaleidoModel& m, std::int32_t k) {
    return scaled(0.5, m.Vertices[2 * k] + m.Vertices[2 * k + 1]);
}

inline TPoint3D hingeDirection(const KaleidoModel& m, std::int32_t k) {
    return unit(m.Vertices[2 * k + 1] - m.Vertices[2 * k]);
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

} // namespace kaleido
