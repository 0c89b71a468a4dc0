#pragma once
// Rigid fits of point sets in extended arithmetic, with square roots as the
// only functions, so that every system places a ring the same way.

#include "extended.h"
#include "vector3.h"

#include <array>
#include <cstdint>

namespace kaleido {

// R p = (rows[0] . p, rows[1] . p, rows[2] . p).
struct Rotation {
    std::array<ExtendedPoint, 3> rows{};
    ExtendedPoint operator()(const ExtendedPoint& p) const {
        return {dot(rows[0], p), dot(rows[1], p), dot(rows[2], p)};
    }
};

ExtendedPoint centroid(const ExtendedPoint* points, std::int32_t count);

// Unit axes of the spread of centred points, the widest first; the third is
// the normal of the plane that fits them best. Signs are arbitrary.
std::array<ExtendedPoint, 3> principalAxes(const ExtendedPoint* points, std::int32_t count);

// The proper rotation R that minimises the sum of |R moving_i - fixed_i|^2
// over centred point sets (Horn's quaternion: the leading eigenvector of a
// symmetric 4 x 4 matrix, found by Jacobi's method).
Rotation bestRotation(const ExtendedPoint* moving, const ExtendedPoint* fixed, std::int32_t count);

} // namespace kaleido
