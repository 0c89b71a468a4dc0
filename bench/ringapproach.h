#pragma once
// How close the tetrahedra of a ring come over a turn sampled in equal
// steps: what the ring reports print.

#include "ringhinges.h"
#include "tetrahedra.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace kaleido {

// A ring for L = 1 by its vertices and their wrap-around copies: tetrahedron
// i is vertices 2i..2i+3.
using RingVertices = std::array<TPoint3D, 2 * MaxTetrahedra + 9>;

// The ring for L = 1 from its placed hinges (vertex 2k at hinge k's minus
// end) and the nine copies that wrap around; `reversedCopies` for a ring
// whose half twist brings each hinge back the other way round.
inline RingVertices ringOfHinges(std::int32_t n, const RingHinges& hinges, bool reversedCopies) {
    RingVertices ring{};
    for (std::int32_t k = 0; k < n; ++k) {
        ring[2 * k] = hinges.midpoints[k] - hinges.directions[k];
        ring[2 * k + 1] = hinges.midpoints[k] + hinges.directions[k];
    }
    for (std::int32_t k = 0; k < 9; ++k) {
        ring[2 * n + k] = ring[reversedCopies ? k ^ 1 : k];
    }
    return ring;
}

struct Approach {
    double others = std::numeric_limits<double>::infinity(); // distance over L
    double othersAt = 0;                                     // degrees
    double hinge = std::numeric_limits<double>::infinity();  // radians
    double hingeAt = 0;
};

// `ringAt(radians)` gives the ring at that angle; `reach` is twice a
// tetrahedron's circumradius, and `clearance` tells how neighbours i and
// i + 1 meet, seen along their hinge.
template <class RingAt>
Approach approachOverTurn(std::int32_t n, std::int32_t steps, double reach, RingAt ringAt,
                          double (*clearance)(const Tetrahedron&, const Tetrahedron&)) {
    const auto tetrahedron = [](const RingVertices& v, std::int32_t i) {
        return Tetrahedron{v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3]};
    };
    Approach result;
    for (std::int32_t step = 0; step < steps; ++step) {
        const double degrees = 360.0 * step / steps;
        const RingVertices ring = ringAt(degrees * std::numbers::pi / 180);
        for (std::int32_t i = 0; i < n; ++i) {
            const Tetrahedron a = tetrahedron(ring, i);
            const TPoint3D ca = scaled(0.25, a[0] + a[1] + a[2] + a[3]);
            for (std::int32_t j = i + 1; j < n; ++j) {
                const Tetrahedron b = tetrahedron(ring, j);
                if (neighbours(i, j, n)) {
                    const bool wraps = i == 0 && j == n - 1;
                    const double c = wraps ? clearance(b, a) : clearance(a, b);
                    if (c < result.hinge) {
                        result.hinge = c;
                        result.hingeAt = degrees;
                    }
                    continue;
                }
                // Two spheres about the centres hold the tetrahedra.
                const TPoint3D cb = scaled(0.25, b[0] + b[1] + b[2] + b[3]);
                if (length(ca - cb) - reach > result.others) {
                    continue;
                }
                const double d = tetrahedronDistance(a, b);
                if (d < result.others) {
                    result.others = d;
                    result.othersAt = degrees;
                }
            }
        }
    }
    return result;
}

} // namespace kaleido
