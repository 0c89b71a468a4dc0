/*
 * Measures how near the surfaces of two triangle meshes come, up to a cap set by the caller. Each
 * mesh is first turned into a list of triangles with a box round each one and a box round the
 * whole. The distance search uses those boxes as a cheap lower bound to discard pairs, and works
 * out the exact distance only for the pairs left. Only surfaces are compared, so a mesh lying
 * wholly inside another without touching it has a distance above zero.
 */
#pragma once
// Exact distances between triangle meshes, for the tests of the printed
// ring: the least distance between two links, found triangle against
// triangle among those whose boxes come close enough to matter.

#include "solid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kaleido::test {

// Starts inside out, so the first point added sets both corners. Left empty, it is immensely far
// from any ordinary box, and an empty mesh therefore comes out at the cap.
struct Box {
    Vec3 lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::max()};
    Vec3 hi{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
            -std::numeric_limits<double>::max()};
    void add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

// On each axis at most one of the two differences is positive, and overlap counts as 0. The result
// never exceeds the distance between the contents, which is what makes skipping by it correct.
// Gaps of 3 in x and 4 in y with overlap in z give 5.
inline double boxGap(const Box& a, const Box& b) {
    const double dx = std::max({0.0, a.lo.x - b.hi.x, b.lo.x - a.hi.x});
    const double dy = std::max({0.0, a.lo.y - b.hi.y, b.lo.y - a.hi.y});
    const double dz = std::max({0.0, a.lo.z - b.hi.z, b.lo.z - a.hi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

struct Triangle {
    Vec3 a, b, c;
};

// The closest point of a triangle to p (Ericson, Real-Time Collision
// Detection, 5.1.5).
inline Vec3 closestOnTriangle(Vec3 p, const Triangle& t) {
    const Vec3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return t.a;
    const Vec3 bp = p - t.b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return t.b;
    // vc, vb and va are the unscaled weights of c, b and a at the foot of p on the plane. A weight
    // at or below zero puts the foot on the outer side of the opposite edge, so the answer lies on
    // that edge once the corners are ruled out.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return t.a + (d1 / (d1 - d3)) * ab;
    const Vec3 cp = p - t.c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return t.c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return t.a + (d2 / (d2 - d6)) * ac;
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return t.b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (t.c - t.b);
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.25,1) the weights are va 0.5, vb
    // 0.25 and vc 0.25, giving (0.25,0.25,0).
    const double denom = 1 / (va + vb + vc);
    return t.a + (vb * denom) * ab + (vc * denom) * ac;
}

// The least distance between segments p1q1 and p2q2 (Ericson 5.1.9).
inline double segmentDistance(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double s = 0, t = 0;
    // a and e are squared lengths; a segment this short is treated as a point, which keeps the
    // divisions below away from zero.
    if (a <= 1e-30 && e <= 1e-30)
        return length(p1 - p2);
    if (a <= 1e-30) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= 1e-30) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have a zero denom; any s will do as a start, since t is then
            // fitted to it.
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            // When t leaves the segment it is held at that end and s is fitted again to the end
            // point. From (0,0,0)-(4,0,0) to (3,1,0)-(3,5,0), s is 0.75 and t is -0.25; t becomes
            // 0, s stays 0.75 and the distance is 1.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return length((p1 + s * d1) - (p2 + t * d2));
}

// Whether segment pq crosses triangle t.
inline bool segmentCrosses(Vec3 p, Vec3 q, const Triangle& t) {
    const Vec3 n = cross(t.b - t.a, t.c - t.a);
    const double dp = dot(n, p - t.a), dq = dot(n, q - t.a);
    // Equal values mean the segment runs parallel to the plane or in it, and would divide by zero
    // below. Contact within the plane is still found by the corner and edge distances in
    // triangleDistance.
    if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0) || dp == dq)
        return false;
    const Vec3 x = p + (dp / (dp - dq)) * (q - p);
    const double s1 = dot(cross(t.b - t.a, x - t.a), n);
    const double s2 = dot(cross(t.c - t.b, x - t.b), n);
    const double s3 = dot(cross(t.a - t.c, x - t.c), n);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

inline double triangleDistance(const Triangle& s, const Triangle& t) {
    const Vec3 sv[3] = {s.a, s.b, s.c};
    const Vec3 tv[3] = {t.a, t.b, t.c};
    for (int i = 0; i < 3; ++i) {
        if (segmentCrosses(sv[i], sv[(i + 1) % 3], t) || segmentCrosses(tv[i], tv[(i + 1) % 3], s))
            return 0.0;
    }
    // Without a crossing the least distance lies between a corner and the other triangle or
    // between two edges: six corner tests and nine edge pairs cover it.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        best = std::min(best, length(sv[i] - closestOnTriangle(sv[i], t)));
        best = std::min(best, length(tv[i] - closestOnTriangle(tv[i], s)));
        for (int j = 0; j < 3; ++j) {
            best = std::min(best, segmentDistance(sv[i], sv[(i + 1) % 3], tv[j], tv[(j + 1) % 3]));
        }
    }
    return best;
}

// boxes[i] belongs to triangles[i]; box encloses them all.
struct BoxedMesh {
    std::vector<Triangle> triangles;
    std::vector<Box> boxes;
    Box box;
};

inline BoxedMesh boxed(const Mesh& m) {
    BoxedMesh b;
    for (const auto& t : m.triangles) {
        Triangle tri{m.vertices[static_cast<std::size_t>(t[0])],
                     m.vertices[static_cast<std::size_t>(t[1])],
                     m.vertices[static_cast<std::size_t>(t[2])]};
        Box box;
        box.add(tri.a);
        box.add(tri.b);
        box.add(tri.c);
        b.box.add(tri.a);
        b.box.add(tri.b);
        b.box.add(tri.c);
        b.triangles.push_back(tri);
        b.boxes.push_back(box);
    }
    return b;
}

// The least distance between the two surfaces, or `cap` when they are
// farther apart than that.
inline double meshDistance(const BoxedMesh& a, const BoxedMesh& b, double cap) {
    double best = cap;
    if (boxGap(a.box, b.box) >= cap)
        return cap;
    // Triangles of b too far from the whole of a are dropped once here, not again for each
    // triangle of a.
    std::vector<std::size_t> near;
    for (std::size_t j = 0; j < b.triangles.size(); ++j) {
        if (boxGap(b.boxes[j], a.box) < cap)
            near.push_back(j);
    }
    for (std::size_t i = 0; i < a.triangles.size(); ++i) {
        // best only shrinks, so more pairs are skipped as the search goes on. Once it is 0 every
        // remaining gap is at least that, and no further triangle is measured.
        if (boxGap(a.boxes[i], b.box) >= best)
            continue;
        for (const std::size_t j : near) {
            if (boxGap(a.boxes[i], b.boxes[j]) < best) {
                best = std::min(best, triangleDistance(a.triangles[i], b.triangles[j]));
            }
        }
    }
    return best;
}

} // namespace kaleido::test
