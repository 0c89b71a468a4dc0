#pragma once
// A ring's hinges for L = 1, as the models that study their motion hand
// them out: hinge k is the segment midpoints[k] -+ directions[k], vertex 2k
// at the minus end.

#include "kaleidomodel.h"

#include <array>

namespace kaleido {

struct RingHinges {
    std::array<TPoint3D, MaxTetrahedra> midpoints{};
    std::array<TPoint3D, MaxTetrahedra> directions{};
};

} // namespace kaleido
