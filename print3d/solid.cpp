/*
 * Builds closed triangle meshes and moves them rigidly. convexSolid finds a polytope's corners by
 * intersecting planes and winds each face about its outward normal; revolvedSolid joins rings of
 * vertices and uses signedVolume to see whether the result must be turned right side out. The
 * other functions rely on that outward winding and keep it.
 */
#include "solid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kaleido {
namespace {

// Points closer than this (in mm) are one corner of a polytope, and a
// corner this far outside a half-space still lies on it.
constexpr double Tolerance = 1e-7;

bool solve3(const HalfSpace& a, const HalfSpace& b, const HalfSpace& c, Vec3& point) {
    const Vec3 bc = cross(b.normal, c.normal);
    const double det = dot(a.normal, bc);
    // With unit normals the determinant nears 0 when two planes are parallel or all three run
    // along one direction, so they share no single point. `point` is then left as it was.
    if (std::abs(det) < 1e-12) {
        return false;
    }
    // Cramer's rule: the planes x = 1, y = 2 and z = 3 have determinant 1 and give (1, 2, 3).
    point = (1.0 / det) * (a.offset * bc + b.offset * cross(c.normal, a.normal) +
                           c.offset * cross(a.normal, b.normal));
    return true;
}

} // namespace

double length(Vec3 a) {
    return std::sqrt(dot(a, a));
}

Vec3 normalized(Vec3 a) {
    // The vector must not be zero, since its length is the divisor.
    return (1.0 / length(a)) * a;
}

void appendMesh(Mesh& to, const Mesh& from) {
    // Taken before the insert, while it still is the index of the first new vertex: with 8
    // vertices in `to`, index 2 of `from` becomes 10. The two must be different meshes, as a
    // vector cannot insert a range of itself.
    const auto base = static_cast<std::int32_t>(to.vertices.size());
    to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
    for (const auto& t : from.triangles) {
        to.triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
    }
}

double signedVolume(const Mesh& mesh) {
    double sum = 0.0;
    for (const auto& t : mesh.triangles) {
        const Vec3 a = mesh.vertices[static_cast<std::size_t>(t[0])];
        const Vec3 b = mesh.vertices[static_cast<std::size_t>(t[1])];
        const Vec3 c = mesh.vertices[static_cast<std::size_t>(t[2])];
        // Six times the signed volume of the tetrahedron from the origin to this triangle. In a
        // closed mesh the parts outside cancel, so the origin may lie anywhere.
        sum += dot(a, cross(b, c));
    }
    return sum / 6.0;
}

Mesh convexSolid(const std::vector<HalfSpace>& halfSpaces) {
    // Every corner is where three planes meet inside all the others; each
    // plane's corners, in order about their centre, are one face.
    const std::size_t n = halfSpaces.size();
    std::vector<Vec3> corners;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            for (std::size_t k = j + 1; k < n; ++k) {
                Vec3 p;
                if (!solve3(halfSpaces[i], halfSpaces[j], halfSpaces[k], p)) {
                    continue;
                }
                const bool inside =
                    std::all_of(halfSpaces.begin(), halfSpaces.end(), [&](const HalfSpace& h) {
                        return dot(h.normal, p) <= h.offset + Tolerance;
                    });
                // Where four planes meet, as at a pyramid's tip, four triples give the same point.
                // Keeping it once lets neighbouring faces share the vertex.
                const bool known = std::any_of(corners.begin(), corners.end(),
                                               [&](Vec3 q) { return length(q - p) < Tolerance; });
                if (inside && !known) {
                    corners.push_back(p);
                }
            }
        }
    }
    Mesh mesh;
    if (corners.size() < 4) {
        return mesh;
    }
    mesh.vertices = corners;
    for (const HalfSpace& h : halfSpaces) {
        std::vector<std::int32_t> face;
        Vec3 centre;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            if (std::abs(dot(h.normal, corners[i]) - h.offset) < Tolerance) {
                face.push_back(static_cast<std::int32_t>(i));
                centre = centre + corners[i];
            }
        }
        // A plane that misses the solid or only touches a corner or an edge adds no face. Each
        // plane must be given once, as a repeat would add its face twice.
        if (face.size() < 3) {
            continue;
        }
        centre = (1.0 / static_cast<double>(face.size())) * centre;
        const Vec3 u = normalized(corners[static_cast<std::size_t>(face[0])] - centre);
        // u, v and the outward normal are right-handed, so rising angles run counter-clockwise
        // seen from outside.
        const Vec3 v = cross(h.normal, u);
        const auto angle = [&](std::int32_t i) {
            const Vec3 d = corners[static_cast<std::size_t>(i)] - centre;
            return std::atan2(dot(d, v), dot(d, u));
        };
        std::sort(face.begin(), face.end(),
                  [&](std::int32_t a, std::int32_t b) { return angle(a) < angle(b); });
        // A fan from the first corner, enough for a convex face: four corners give (0 1 2) and (0
        // 2 3).
        for (std::size_t i = 1; i + 1 < face.size(); ++i) {
            mesh.triangles.push_back({face[0], face[i], face[i + 1]});
        }
    }
    return mesh;
}

Mesh revolvedSolid(const std::vector<ProfilePoint>& profile, const Axis& axis, int segments) {
    Mesh mesh;
    const Vec3 v = cross(axis.direction, axis.u);
    const auto seg = static_cast<std::size_t>(segments);
    // Index of each profile point's first vertex; a point on the axis is one.
    std::vector<std::int32_t> first;
    for (const ProfilePoint& p : profile) {
        // With 8 segments, radii 0, 3, 0 start at vertices 0, 1 and 9, ten vertices in all.
        first.push_back(static_cast<std::int32_t>(mesh.vertices.size()));
        const Vec3 centre = axis.origin + p.s * axis.direction;
        if (p.rho <= 0.0) {
            mesh.vertices.push_back(centre);
            continue;
        }
        for (std::size_t j = 0; j < seg; ++j) {
            const double a =
                2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(seg);
            mesh.vertices.push_back(centre + (p.rho * std::cos(a)) * axis.u +
                                    (p.rho * std::sin(a)) * v);
        }
    }
    const auto at = [&](std::size_t point, std::size_t j) {
        // The remainder takes the last side back to the first vertex of the ring, which closes the
        // shell without doubled vertices.
        return profile[point].rho <= 0.0 ? first[point]
                                         : first[point] + static_cast<std::int32_t>(j % seg);
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const bool poleA = profile[i].rho <= 0.0;
        const bool poleB = profile[i + 1].rho <= 0.0;
        if (poleA && poleB) {
            continue;
        }
        for (std::size_t j = 0; j < seg; ++j) {
            const std::int32_t a0 = at(i, j);
            const std::int32_t a1 = at(i, j + 1);
            const std::int32_t b0 = at(i + 1, j);
            const std::int32_t b1 = at(i + 1, j + 1);
            // Each side is a quad split into two triangles. At a pole two of its corners are the
            // same vertex, so the triangle that would have no area is left out.
            if (!poleA) {
                mesh.triangles.push_back({a0, b0, a1});
            }
            if (!poleB) {
                mesh.triangles.push_back({a1, b0, b1});
            }
        }
    }
    // The winding depends on which way the profile runs along the axis. It is the same all over
    // the shell, so one sign decides for every triangle and callers may list the profile from
    // either end.
    if (signedVolume(mesh) < 0.0) {
        for (auto& t : mesh.triangles) {
            std::swap(t[1], t[2]);
        }
    }
    return mesh;
}

Vec3 apply(const Motion& motion, Vec3 p) {
    return Vec3{dot(motion.rows[0], p), dot(motion.rows[1], p), dot(motion.rows[2], p)} +
           motion.shift;
}

Motion compose(const Motion& then, const Motion& first) {
    Motion m;
    for (std::size_t r = 0; r < 3; ++r) {
        const Vec3 row = then.rows[r];
        m.rows[r] = row.x * first.rows[0] + row.y * first.rows[1] + row.z * first.rows[2];
    }
    // then(first(p)) turns and shifts first's shift as well, so adding the two shifts would be
    // wrong whenever `then` rotates.
    m.shift = apply(then, first.shift);
    return m;
}

Mesh moved(const Mesh& mesh, const Motion& motion) {
    Mesh out;
    // The triangles can stay as they are because a rotation keeps their winding; rows that mirror
    // would turn the shells inside out.
    out.triangles = mesh.triangles;
    out.vertices.reserve(mesh.vertices.size());
    for (const Vec3 p : mesh.vertices) {
        out.vertices.push_back(apply(motion, p));
    }
    return out;
}

} // namespace kaleido
