#pragma once
// The zoom at which a ring shows whole on the drawing surface. Plain C++.

#include "ringmodel.h"

#include <cstdint>

namespace kaleido {

// How far a ring reaches from the surface's centre over a whole turn, in
// model units: across (to the sides) and up (and down); the ring's own turn
// plays no part. Not built: a count the ring has no ring for.
struct RingReach {
    bool built = false;
    double across = 0.0;
    double up = 0.0;
};

RingReach ringReach(const RingSpec& ring, std::int32_t elevationDegrees);

// Whether the ring stays a pixel clear of the sides of a surface of width x
// height pixels at `scale` in every pose of a turn; true for no ring.
bool ringFits(const RingReach& reach, double scale, std::int32_t width, std::int32_t height);

// `scale` when the ring fits at it; otherwise `scale` after as many clicks
// of "Zoom out" as it takes, so that "Zoom in" and "Zoom out" go on from
// there as always. `scale` too for no ring or a surface too small for any.
double fittingScale(const RingReach& reach, double scale, std::int32_t width, std::int32_t height);

} // namespace kaleido
