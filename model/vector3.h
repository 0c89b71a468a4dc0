#pragma once
// Points in space and their arithmetic: the model's doubles (TPoint3D) and
// the extended values its rings are computed in (ExtendedPoint), one set
// of operations for both. Plain C++.

#include "extended.h"
#include "kaleidomodel.h"

#include <cmath>
#include <concepts>

namespace kaleido {

struct ExtendedPoint {
    Extended x;
    Extended y;
    Extended z;
};

template <typename P>
concept Point3 = std::same_as<P, TPoint3D> || std::same_as<P, ExtendedPoint>;

template <Point3 P> P operator+(const P& a, const P& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
template <Point3 P> P operator-(const P& a, const P& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <Point3 P> P scaled(decltype(P::x) k, const P& a) {
    return {k * a.x, k * a.y, k * a.z};
}
template <Point3 P> P operator*(decltype(P::x) k, const P& a) {
    return scaled(k, a);
}
template <Point3 P> decltype(P::x) dot(const P& a, const P& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
template <Point3 P> P cross(const P& a, const P& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
template <Point3 P> decltype(P::x) length(const P& a) {
    return std::sqrt(dot(a, a));
}
template <Point3 P> P unit(const P& a) {
    return scaled(1 / length(a), a);
}

// An extended point stored as the model's doubles.
inline TPoint3D rounded(const ExtendedPoint& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z)};
}

} // namespace kaleido
