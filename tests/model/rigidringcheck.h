#pragma once
// What the rigid ring's tests share: vector arithmetic on model points, the
// counts the ring has, and a build that must succeed.

#include "rigidring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kaleido {

constexpr std::int32_t L = 120;
constexpr double Pi = std::numbers::pi;

inline TPoint3D operator-(const TPoint3D& a, const TPoint3D& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline TPoint3D operator+(const TPoint3D& a, const TPoint3D& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline TPoint3D scaled(double k, const TPoint3D& a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline TPoint3D cross(const TPoint3D& a, const TPoint3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double dot(const TPoint3D& a, const TPoint3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double length(const TPoint3D& a) {
    return std::sqrt(dot(a, a));
}
inline TPoint3D unit(const TPoint3D& a) {
    return scaled(1 / length(a), a);
}

inline std::vector<std::int32_t> supportedCounts() {
    std::vector<std::int32_t> counts;
    for (std::int32_t n = 6; n <= MaxTetrahedra; n += 2) {
        counts.push_back(n);
    }
    return counts;
}

inline KaleidoModel built(std::int32_t n, std::int32_t edge, std::int32_t turn) {
    KaleidoModel m;
    EXPECT_TRUE(buildRigidRing(m, n, edge, turn));
    return m;
}

} // namespace kaleido
