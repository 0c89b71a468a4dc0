#pragma once
// Where the links of a printed ring lie: the ring at L = 1 and a whole
// degree, each link's tetrahedron in it, and the one link's own frame that
// every link's shape is made in. Plain C++.

#include "ringmodel.h"
#include "solid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kaleido {

// The faces of a link's tetrahedron by its corners, as PrintPose counts them.
inline constexpr std::array<std::array<int, 3>, 4> TetrahedronFaces{
    {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};

// The link's shape in its own frame: its first hinge the x axis shifted to
// y = -d/2, its second through (0, d/2, 0) along w (w . y = 0, w . z > 0).
struct LinkFrame {
    double halfHinge = 0.0; // L
    double spacing = 0.0;   // d, in mm
    Vec3 second;            // w
};

// The ring at L = 1 and a whole degree: hinge k's midpoint and half edge.
struct UnitHinges {
    std::vector<Vec3> midpoints;
    std::vector<Vec3> halves;
};

UnitHinges unitHinges(RingModel ring, std::int32_t count, std::int32_t turnDegrees);

// Link k's tetrahedron in the unit ring.
std::array<Vec3, 4> unitCorners(const UnitHinges& h, std::size_t k);

LinkFrame linkFrame(RingModel ring, std::int32_t count, double halfHinge);

} // namespace kaleido
