#pragma once
// The ring at one picture's turn as the pictures see it: built once, tilted
// by the elevation and projected at scale 1 about the origin (only the
// shape matters; the cover scaling takes out the view's own scale and
// centre), with the outline it fills. The picture's box and its placement
// on the faces both read it.

#include "drawingpass.h"
#include "ringmodel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kaleido {

struct RingPose {
    KaleidoModel model; // tilted
    ScreenPoints points;
    long double left = 0;
    long double top = 0;
    long double right = 0;
    long double bottom = 0;
    bool projected = false; // false: the ring has no vertices, and nothing above is set
};

std::unique_ptr<RingPose> poseRing(const RingSpec& ring, std::int32_t elevationDegrees);

// One pose for each turn of `turns`.
using RingPoses = std::vector<std::shared_ptr<const RingPose>>;
RingPoses poseRingAt(RingSpec ring, std::int32_t elevationDegrees,
                     const std::vector<std::int32_t>& turns);

} // namespace kaleido
