#pragma once
// The quarter of the turn each face of a ring of paper belongs to: the
// quarter (0..3 for turning angles 0..89, ..., 270..359) of the whole degree
// at which the face looks most directly at the viewer, with the ring tilted
// by the elevation as the drawing pass tilts it. Printed in one blue per
// quarter, a folded ring shows another shade in each quarter of its turn.

#include "ringmodel.h"

#include <cstdint>
#include <vector>

namespace kaleido {

inline constexpr int TurnQuarters = 4;

// By index into the model's face table; empty for a count the ring does
// not build. The ring's size and turn play no part.
std::vector<int> faceQuarters(const RingSpec& ring, std::int32_t elevationDegrees);

// The fill shade (frame.h's fillColour) of a quarter's faces: four of the
// window's blues, evenly spread over its range.
std::int32_t quarterShade(int quarter);

} // namespace kaleido
