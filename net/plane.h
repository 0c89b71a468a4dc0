#pragma once
// The one construction the net is made of: a triangle's third corner from
// the lengths of its other two sides (vector2.h has the arithmetic).

#include "kaleidomodel.h"
#include "point2.h"

#include <cmath>

namespace kaleido {

// Corners closer than this are the same point of the sheet.
inline constexpr double SameMm = 1e-6;

inline bool near(Point2 a, Point2 b) {
    return length(a - b) < SameMm;
}

// The length of a model edge, in model units.
double modelDistance(const TPoint3D& a, const TPoint3D& b);

// The third corner w of a triangle on edge (u, v), |w - u| = du and
// |w - v| = dv, on the side of the edge away from `away`.
Point2 apex(Point2 u, Point2 v, double du, double dv, Point2 away);

} // namespace kaleido
