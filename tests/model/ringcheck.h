#pragma once
// What the tests of the rigid and the Moebius ring share: the edge they
// build with, a build through the one door that must succeed, and the
// links and hinges read back from the built vertices.

#include "ringmodel.h"
#include "tetrahedra.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

namespace kaleido {

constexpr std::int32_t L = 120;
constexpr double Pi = std::numbers::pi;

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

} // namespace kaleido
