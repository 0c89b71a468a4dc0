#pragma once
// Vector arithmetic on model points and the separating-axis test of two
// tetrahedra: what the ring models' tests and their reports measure with.
// Plain C++.

#include "kaleidomodel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace kaleido {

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

// Four corners; edges and faces as the tables below name them.
using Tetrahedron = std::array<TPoint3D, 4>;
constexpr std::array<std::array<int, 2>, 6> Edges{{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
constexpr std::array<std::array<int, 3>, 4> Triangles{{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};

// The largest gap between the two solids' shadows on any axis the
// separating-axis theorem asks for: face normals of both and cross products
// of an edge of each, those shorter than `shortestAxis` (parallel edges,
// covered by the face normals) left out. Negative when the solids overlap.
inline double separation(const Tetrahedron& a, const Tetrahedron& b, double shortestAxis) {
    std::vector<TPoint3D> axes;
    for (const Tetrahedron* t : {&a, &b}) {
        for (const auto& f : Triangles) {
            const Tetrahedron& p = *t;
            axes.push_back(cross(p[f[1]] - p[f[0]], p[f[2]] - p[f[0]]));
        }
    }
    for (const auto& e : Edges) {
        for (const auto& g : Edges) {
            axes.push_back(cross(a[e[1]] - a[e[0]], b[g[1]] - b[g[0]]));
        }
    }
    double best = -std::numeric_limits<double>::infinity();
    for (const TPoint3D& axis : axes) {
        const double size = length(axis);
        if (size < shortestAxis) {
            continue;
        }
        const TPoint3D u = scaled(1 / size, axis);
        double aLow = 1e300, aHigh = -1e300, bLow = 1e300, bHigh = -1e300;
        for (const TPoint3D& p : a) {
            aLow = std::min(aLow, dot(u, p));
            aHigh = std::max(aHigh, dot(u, p));
        }
        for (const TPoint3D& p : b) {
            bLow = std::min(bLow, dot(u, p));
            bHigh = std::max(bHigh, dot(u, p));
        }
        best = std::max(best, std::max(bLow - aHigh, aLow - bHigh));
    }
    return best;
}

// For neighbours sharing vertices 2 and 3 of `a` (0 and 1 of `b`): seen
// along the hinge, each is a wedge between its two free corners; the
// smaller of the two angles between the wedges, or -1 if they overlap.
// Positive when the tetrahedra meet along the hinge only.
inline double clearanceAtHinge(const Tetrahedron& a, const Tetrahedron& b) {
    constexpr double Pi = std::numbers::pi;
    const TPoint3D p = a[2];
    const TPoint3D axis = unit(a[3] - p);
    const TPoint3D across =
        unit(cross(axis, std::abs(axis.x) < 0.9 ? TPoint3D{1, 0, 0} : TPoint3D{0, 1, 0}));
    const TPoint3D third = cross(axis, across);
    const auto angle = [&](const TPoint3D& x) {
        return std::atan2(dot(x - p, third), dot(x - p, across));
    };
    const auto around = [](double x) { return std::fmod(std::fmod(x, 2 * Pi) + 2 * Pi, 2 * Pi); };
    struct Arc {
        double start;
        double width;
    };
    const auto wedge = [&](const TPoint3D& x0, const TPoint3D& x1) {
        const double first = angle(x0);
        const double width = around(angle(x1) - first);
        return width > Pi ? Arc{first + width, 2 * Pi - width} : Arc{first, width};
    };
    const Arc own = wedge(a[0], a[1]);
    const Arc other = wedge(b[2], b[3]);
    const double after = around(other.start - (own.start + own.width));
    const double before = around(own.start - (other.start + other.width));
    if (std::abs(after + before + own.width + other.width - 2 * Pi) > 1e-9) {
        return -1;
    }
    return std::min(after, before);
}

inline bool neighbours(std::int32_t i, std::int32_t j, std::int32_t n) {
    return (j - i + n) % n == 1 || (i - j + n) % n == 1;
}

} // namespace kaleido
