#pragma once
// One link's solid in its own frame: its cut-back body, its knuckles at
// both hinges and the webs that join them to it (printring.h). Plain C++.

#include "linkframes.h"
#include "solid.h"

#include <cstdint>
#include <optional>

namespace kaleido {

struct LinkShape {
    Mesh mesh;
    std::int32_t knuckles = 0;
};

// Empty when the hinge leaves no room for knuckles or walls.
std::optional<LinkShape> linkShape(const LinkFrame& f, double clearance);

} // namespace kaleido
