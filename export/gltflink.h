#pragma once
// A link of the ring in glTF's axes: its corners, its own axes and centre,
// and the rotation from one pose of it to another as glTF turns a node.

#include "kaleidomodel.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kaleido {

using Matrix = std::array<std::array<double, 3>, 3>;

inline constexpr std::int32_t VerticesPerLink = 4;

// The model's point in glTF's axes and metres.
TPoint3D toGltf(const TPoint3D& p);

// The vertex a face corner names, the wrap-around copies folded back.
std::int32_t heldVertex(const KaleidoModel& m, std::int32_t k);

// Link k's own axes (as columns): along its first hinge, then towards its
// second hinge's direction, then their cross product. None for a link
// shrunk to a point.
std::optional<Matrix> linkAxes(const KaleidoModel& m, std::int32_t link);

TPoint3D linkCentre(const KaleidoModel& m, std::int32_t link);

// A rotation matrix as a unit quaternion (x, y, z, w).
std::array<double, 4> quaternionOf(const Matrix& r);

// The rotation that takes the axes `from` onto `to`: to x from^T.
Matrix rotationBetween(const Matrix& from, const Matrix& to);

} // namespace kaleido
