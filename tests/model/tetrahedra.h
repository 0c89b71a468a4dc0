#pragma once
// The separating-axis test of two tetrahedra and the clearance at their
// hinge: what the ring models' tests and their reports measure with.
// Plain C++.

#include "kaleidomodel.h"
#include "vector3.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace kaleido {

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

// An angle taken into [0, 2 pi).
inline double aroundTurn(double x) {
    constexpr double Pi = std::numbers::pi;
    return std::fmod(std::fmod(x, 2 * Pi) + 2 * Pi, 2 * Pi);
}

// An angular interval seen along a hinge: from `start`, `width` wide.
struct Arc {
    double start;
    double width;
};

// For neighbours sharing vertices 2 and 3 of `a` (0 and 1 of `b`): seen
// along the hinge, each is a wedge between its two free corners, at most
// half a turn wide; `a`'s first.
inline std::array<Arc, 2> hingeWedges(const Tetrahedron& a, const Tetrahedron& b) {
    constexpr double Pi = std::numbers::pi;
    const TPoint3D p = a[2];
    const TPoint3D axis = unit(a[3] - p);
    const TPoint3D across =
        unit(cross(axis, std::abs(axis.x) < 0.9 ? TPoint3D{1, 0, 0} : TPoint3D{0, 1, 0}));
    const TPoint3D third = cross(axis, across);
    const auto angle = [&](const TPoint3D& x) {
        return std::atan2(dot(x - p, third), dot(x - p, across));
    };
    const auto wedge = [&](const TPoint3D& x0, const TPoint3D& x1) {
        const double first = angle(x0);
        const double width = aroundTurn(angle(x1) - first);
        return width > Pi ? Arc{first + width, 2 * Pi - width} : Arc{first, width};
    };
    return {wedge(a[0], a[1]), wedge(b[2], b[3])};
}

// The smaller of the two angles between the wedges above, or -1 if they
// overlap. Positive when the tetrahedra meet along the hinge only.
inline double clearanceAtHinge(const Tetrahedron& a, const Tetrahedron& b) {
    constexpr double Pi = std::numbers::pi;
    const auto [own, other] = hingeWedges(a, b);
    const double after = aroundTurn(other.start - (own.start + own.width));
    const double before = aroundTurn(own.start - (other.start + other.width));
    if (std::abs(after + before + own.width + other.width - 2 * Pi) > 1e-9) {
        return -1;
    }
    return std::min(after, before);
}

inline bool neighbours(std::int32_t i, std::int32_t j, std::int32_t n) {
    return (j - i + n) % n == 1 || (i - j + n) % n == 1;
}

inline TPoint3D closestOnTriangle(const TPoint3D& p, const TPoint3D& a, const TPoint3D& b,
                                  const TPoint3D& c) {
    const TPoint3D ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const TPoint3D bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + scaled(d1 / (d1 - d3), ab);
    const TPoint3D cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + scaled(d2 / (d2 - d6), ac);
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + scaled((d4 - d3) / ((d4 - d3) + (d5 - d6)), c - b);
    const double denominator = 1 / (va + vb + vc);
    return a + scaled(vb * denominator, ab) + scaled(vc * denominator, ac);
}

inline double segmentDistance(const TPoint3D& p1, const TPoint3D& q1, const TPoint3D& p2,
                              const TPoint3D& q2) {
    const TPoint3D d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    const double c = dot(d1, r), b = dot(d1, d2);
    const double denominator = a * e - b * b;
    double s = denominator > 1e-15 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
    double t = (b * s + f) / e;
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
    }
    return length((p1 + scaled(s, d1)) - (p2 + scaled(t, d2)));
}

// The distance of two disjoint tetrahedra: between a corner and a face or
// between two edges. Negative (the overlap's depth on the best axis) when
// they overlap.
inline double tetrahedronDistance(const Tetrahedron& a, const Tetrahedron& b) {
    const double gap = separation(a, b, 1e-12);
    if (gap < 0) {
        return gap;
    }
    double best = std::numeric_limits<double>::infinity();
    for (int pass = 0; pass < 2; ++pass) {
        const Tetrahedron& p = pass == 0 ? a : b;
        const Tetrahedron& q = pass == 0 ? b : a;
        for (const TPoint3D& corner : p) {
            for (const auto& f : Triangles) {
                best = std::min(
                    best, length(corner - closestOnTriangle(corner, q[f[0]], q[f[1]], q[f[2]])));
            }
        }
    }
    for (const auto& e : Edges) {
        for (const auto& g : Edges) {
            best = std::min(best, segmentDistance(a[e[0]], a[e[1]], b[g[0]], b[g[1]]));
        }
    }
    return best;
}

} // namespace kaleido
