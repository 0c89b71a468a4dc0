#pragma once
// The zoom at which a ring shows whole on the drawing surface. Plain C++.

#include "ringmodel.h"

#include <cstdint>

namespace kaleido {

// `scale` when the ring fits a surface of width x height pixels at it in
// every pose of a turn; otherwise `scale` after as many clicks of "Zoom out"
// as it takes, so that "Zoom in" and "Zoom out" go on from there as always.
// `scale` too for a count the ring does not build or a surface too small
// for any ring.
double fittingScale(RingModel ring, std::int32_t count, std::int32_t edge,
                    std::int32_t elevationDegrees, double scale, std::int32_t width,
                    std::int32_t height);

} // namespace kaleido
