#pragma once
// Triangle meshes of closed solids for the 3D print: points, the two kinds
// of shell a link is made of (a convex polytope cut from half-spaces, a solid
// of revolution about an axis) and rigid motions. Plain C++.

#include <array>
#include <cstdint>
#include <vector>

namespace kaleido {

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(double k, Vec3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(Vec3 a);
Vec3 normalized(Vec3 a);

// Closed shells, each triangle wound counter-clockwise seen from outside.
// A mesh may hold several shells; every edge belongs to exactly two
// triangles.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::array<std::int32_t, 3>> triangles;
};

void appendMesh(Mesh& to, const Mesh& from);

// The enclosed volume: positive for outward windings.
double signedVolume(const Mesh& mesh);

// A half-space: the points p with dot(normal, p) <= offset.
struct HalfSpace {
    Vec3 normal; // unit length, pointing out of the solid
    double offset = 0.0;
};

// The convex polytope where all the half-spaces meet, as a closed mesh; an
// empty mesh when they leave no solid.
Mesh convexSolid(const std::vector<HalfSpace>& halfSpaces);

// A profile in a half-plane through an axis: s along the axis, rho > 0 away
// from it. The chain runs from a point on the axis to another one on it;
// revolving it gives a closed solid.
struct ProfilePoint {
    double s = 0.0;
    double rho = 0.0;
};

struct Axis {
    Vec3 origin;
    Vec3 direction; // unit
    Vec3 u;         // unit, perpendicular to direction; v = direction x u
};

// The solid swept by the profile about the axis in `segments` flat sides.
Mesh revolvedSolid(const std::vector<ProfilePoint>& profile, const Axis& axis, int segments);

// A rotation (its rows) and a translation: p -> rotation p + shift.
struct Motion {
    std::array<Vec3, 3> rows{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    Vec3 shift;
};

Vec3 apply(const Motion& motion, Vec3 p);
// `first`, then `then`.
Motion compose(const Motion& then, const Motion& first);
Mesh moved(const Mesh& mesh, const Motion& motion);

} // namespace kaleido
