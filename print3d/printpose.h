#pragma once
// How the printed ring lies on the bed: the pose search itself is
// printPose (printring.h). Plain C++.

#include "printring.h"
#include "solid.h"

#include <cstdint>

namespace kaleido {

// The rotation that lays the pose's face of its link flat, facing down.
Motion bedMotion(RingModel ring, std::int32_t count, const PrintPose& pose);

} // namespace kaleido
