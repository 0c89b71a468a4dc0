/*
 * Describes a link of the ring as a rigid body in glTF's space: its axes, its centre and the
 * rotation from one pose to another. linkAxes and linkCentre both pass the model's vertices
 * through toGltf, so their results share one space. The axes of two poses go into rotationBetween,
 * whose matrix quaternionOf can turn into a unit quaternion. Nothing is kept between calls.
 */
#include "gltflink.h"

#include "ringgltf.h"
#include "vector3.h"

#include <cmath>

namespace kaleido {

// Model z becomes y and model y becomes -z, so (1, 2, 3) maps to (1, 3, -2) before scaling. The
// minus sign makes this a rotation, not a mirroring.
TPoint3D toGltf(const TPoint3D& p) {
    return {p.x * MetresPerUnit, p.z * MetresPerUnit, -p.y * MetresPerUnit};
}

// With 12 vertices, corner 12 folds back to 0; in a ring that closes reversed, the xor swaps the
// pair, so 12 gives 1 and 13 gives 0.
std::int32_t heldVertex(const KaleidoModel& m, std::int32_t k) {
    const std::int32_t held = k < m.VertexCount || !m.ClosesReversed ? k : (k - m.VertexCount) ^ 1;
    return held % m.VertexCount;
}

// Neighbouring links share two vertices, as each starts two further on. The second hinge loses its
// part along the first, which makes the axes perpendicular; parallel hinges leave nothing and give
// none. The negated comparisons also catch NaN.
std::optional<Matrix> linkAxes(const KaleidoModel& m, std::int32_t link) {
    const auto at = [&](std::int32_t i) { return toGltf(m.Vertices[2 * link + i]); };
    const TPoint3D first = at(1) - at(0);
    const double firstLength = std::sqrt(dot(first, first));
    if (!(firstLength > 0.0)) {
        return std::nullopt;
    }
    const TPoint3D u = scaled(1.0 / firstLength, first);
    const TPoint3D second = at(3) - at(2);
    const TPoint3D across = second - scaled(dot(second, u), u);
    const double acrossLength = std::sqrt(dot(across, across));
    if (!(acrossLength > 0.0)) {
        return std::nullopt;
    }
    const TPoint3D v = scaled(1.0 / acrossLength, across);
    const TPoint3D w = cross(u, v);
    return Matrix{{{u.x, v.x, w.x}, {u.y, v.y, w.y}, {u.z, v.z, w.z}}};
}

TPoint3D linkCentre(const KaleidoModel& m, std::int32_t link) {
    TPoint3D sum{0.0, 0.0, 0.0};
    for (std::int32_t i = 0; i < VerticesPerLink; ++i) {
        const TPoint3D p = toGltf(m.Vertices[2 * link + i]);
        sum = sum + p;
    }
    return scaled(1.0 / VerticesPerLink, sum);
}

// Shepperd's way from a rotation matrix to a unit quaternion (x, y, z, w).
std::array<double, 4> quaternionOf(const Matrix& r) {
    std::array<double, 4> q{};
    const double trace = r[0][0] + r[1][1] + r[2][2];
    // Each branch divides by a component that is not near zero. A half turn about x has the
    // diagonal 1, -1, -1 and trace -1, so the second branch takes s = 4 and gives (1, 0, 0, 0).
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, s / 4.0};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        const double s = std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]) * 2.0;
        q = {s / 4.0, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s};
    } else if (r[1][1] > r[2][2]) {
        const double s = std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]) * 2.0;
        q = {(r[0][1] + r[1][0]) / s, s / 4.0, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s};
    } else {
        const double s = std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]) * 2.0;
        q = {(r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, s / 4.0, (r[1][0] - r[0][1]) / s};
    }
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& c : q) {
        c /= length;
    }
    return q;
}

// The transpose stands in for the inverse, which holds only while the columns of `from` are
// perpendicular unit vectors, as linkAxes makes them.
Matrix rotationBetween(const Matrix& from, const Matrix& to) {
    Matrix r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = to[i][0] * from[j][0] + to[i][1] * from[j][1] + to[i][2] * from[j][2];
        }
    }
    return r;
}

} // namespace kaleido
