/*
 * Solves for the affine map between two triangles by Cramer's rule on their side vectors, then
 * sets the shift so that from[0] lands on to[0].
 */
#include "vector2.h"

#include <cmath>

namespace kaleido {

std::optional<Affine2> triangleToTriangle(const std::array<Vector2, 3>& from,
                                          const std::array<Vector2, 3>& to, double flatness) {
    const Vector2 s1 = from[1] - from[0];
    const Vector2 s2 = from[2] - from[0];
    const Vector2 t1 = to[1] - to[0];
    const Vector2 t2 = to[2] - to[0];
    const double det = cross(s1, s2);
    // Written as a negated comparison so that a NaN determinant is refused too; with flatness 0 a
    // determinant of exactly 0 still fails, which keeps the divisions below defined.
    if (!(std::abs(det) > flatness) || !std::isfinite(det)) {
        return std::nullopt;
    }
    Affine2 a;
    a.xx = (t1.x * s2.y - t2.x * s1.y) / det;
    a.yx = (t2.x * s1.x - t1.x * s2.x) / det;
    a.xy = (t1.y * s2.y - t2.y * s1.y) / det;
    a.yy = (t2.y * s1.x - t1.y * s2.x) / det;
    a.dx = to[0].x - (a.xx * from[0].x + a.yx * from[0].y);
    a.dy = to[0].y - (a.xy * from[0].x + a.yy * from[0].y);
    if (!std::isfinite(a.xx) || !std::isfinite(a.yx) || !std::isfinite(a.xy) ||
        !std::isfinite(a.yy) || !std::isfinite(a.dx) || !std::isfinite(a.dy)) {
        return std::nullopt;
    }
    return a;
}

} // namespace kaleido
