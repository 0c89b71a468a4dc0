#pragma once
// A point of the sheet, in millimetres: the one 2-D point type.

#include "vector2.h"

namespace kaleido {

using Point2 = Vector2;

} // namespace kaleido
