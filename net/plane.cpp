/*
 * Measures edges in space and lays triangles out flat from their side lengths.
 */
#include "plane.h"

namespace kaleido {

double modelDistance(const TPoint3D& a, const TPoint3D& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Point2 apex(Point2 u, Point2 v, double du, double dv, Point2 away) {
    const Point2 d = v - u;
    const double len = length(d);
    const Point2 e = (1.0 / len) * d;
    const Point2 n{-e.y, e.x};
    const double a = (du * du - dv * dv + len * len) / (2.0 * len);
    const double h2 = du * du - a * a;
    // Sides 3 and 4 on an edge of 5 give a = 1.8, h = 2.4; rounding below zero yields a flat
    // triangle, not NaN.
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    const double side = dot(away - u, n) > 0.0 ? -1.0 : 1.0;
    return u + a * e + (side * h) * n;
}

} // namespace kaleido
