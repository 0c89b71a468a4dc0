#pragma once
// The one 2-D point type: a point of a picture, of the screen's pixels or of
// the sheet, with free functions.

#include <array>
#include <cmath>
#include <optional>

namespace kaleido {

struct Vector2 {
    double x;
    double y;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

inline Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator*(double k, Vector2 a) {
    return {k * a.x, k * a.y};
}
inline double dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
// The z component of the 3-D cross product: twice the signed area of the
// triangle (0, a, b).
inline double cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(Vector2 a) {
    return std::sqrt(dot(a, a));
}

// The affine map x' = xx * x + yx * y + dx, y' = xy * x + yy * y + dy (the
// order of QTransform and of SVG's matrix(xx xy yx yy dx dy)).
struct Affine2 {
    double xx = 1.0;
    double xy = 0.0;
    double yx = 0.0;
    double yy = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

// The map that takes the corners of `from` onto those of `to`. None when
// `from` is no wider than `flatness` (its doubled area, |cross| of its
// sides), or when that or the map is not finite.
std::optional<Affine2> triangleToTriangle(const std::array<Vector2, 3>& from,
                                          const std::array<Vector2, 3>& to, double flatness = 0.0);

} // namespace kaleido
