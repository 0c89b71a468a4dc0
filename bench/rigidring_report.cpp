// Figures of the rigid ring for every count it builds: how exactly the
// built model keeps its tetrahedra rigid and its hinges perpendicular, how
// far a vertex moves per degree, how close two tetrahedra come over a turn
// sampled finely between the whole degrees, and for six tetrahedra the
// spacing below which they collide.
#include "kaleidomodel.h"
#include "rigidring.h"
#include "tetrahedra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace kaleido {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::int32_t EdgeLength = 120;

// The ring for L = 1 at any angle and spacing.
struct Ring {
    std::int32_t n = 0;
    std::array<TPoint3D, 2 * MaxTetrahedra> vertices{};
    Tetrahedron tetrahedron(std::int32_t i) const {
        const auto at = [&](std::int32_t k) {
            return vertices[static_cast<std::size_t>(k % (2 * n))];
        };
        return {at(2 * i), at(2 * i + 1), at(2 * i + 2), at(2 * i + 3)};
    }
};

Ring ringAt(std::int32_t n, double turn, double spacing) {
    RigidHinges hinges;
    rigidRingHinges(n, turn, spacing, hinges);
    Ring ring;
    ring.n = n;
    for (std::int32_t k = 0; k < n; ++k) {
        ring.vertices[2 * k] = hinges.midpoints[k] - hinges.directions[k];
        ring.vertices[2 * k + 1] = hinges.midpoints[k] + hinges.directions[k];
    }
    return ring;
}

TPoint3D closestOnTriangle(const TPoint3D& p, const TPoint3D& a, const TPoint3D& b,
                           const TPoint3D& c) {
    const TPoint3D ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const TPoint3D bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + scaled(d1 / (d1 - d3), ab);
    const TPoint3D cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + scaled(d2 / (d2 - d6), ac);
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + scaled((d4 - d3) / ((d4 - d3) + (d5 - d6)), c - b);
    const double denominator = 1 / (va + vb + vc);
    return a + scaled(vb * denominator, ab) + scaled(vc * denominator, ac);
}

double segmentDistance(const TPoint3D& p1, const TPoint3D& q1, const TPoint3D& p2,
                       const TPoint3D& q2) {
    const TPoint3D d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    const double c = dot(d1, r), b = dot(d1, d2);
    const double denominator = a * e - b * b;
    double s = denominator > 1e-15 ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0) : 0.0;
    double t = (b * s + f) / e;
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
    }
    return length((p1 + scaled(s, d1)) - (p2 + scaled(t, d2)));
}

// The distance of two disjoint tetrahedra: between a corner and a face or
// between two edges. Negative (the overlap's depth on the best axis) when
// they overlap.
double distance(const Tetrahedron& a, const Tetrahedron& b) {
    const double gap = separation(a, b, 1e-12);
    if (gap < 0) {
        return gap;
    }
    double best = std::numeric_limits<double>::infinity();
    for (int pass = 0; pass < 2; ++pass) {
        const Tetrahedron& p = pass == 0 ? a : b;
        const Tetrahedron& q = pass == 0 ? b : a;
        for (const TPoint3D& corner : p) {
            for (const auto& f : Triangles) {
                best = std::min(
                    best, length(corner - closestOnTriangle(corner, q[f[0]], q[f[1]], q[f[2]])));
            }
        }
    }
    for (const auto& e : Edges) {
        for (const auto& g : Edges) {
            best = std::min(best, segmentDistance(a[e[0]], a[e[1]], b[g[0]], b[g[1]]));
        }
    }
    return best;
}

// Neighbours i and i + 1 seen along their hinge: the smaller angle between
// their wedges, negative when the wedges overlap.
double hingeClearance(const Tetrahedron& a, const Tetrahedron& b) {
    const TPoint3D p = a[2];
    const TPoint3D axis = unit(a[3] - p);
    const TPoint3D across =
        unit(cross(axis, std::abs(axis.x) < 0.9 ? TPoint3D{1, 0, 0} : TPoint3D{0, 1, 0}));
    const TPoint3D third = cross(axis, across);
    const auto angle = [&](const TPoint3D& x) {
        return std::atan2(dot(x - p, third), dot(x - p, across));
    };
    const auto around = [](double x) { return std::fmod(std::fmod(x, 2 * Pi) + 2 * Pi, 2 * Pi); };
    const auto wedge = [&](const TPoint3D& x0, const TPoint3D& x1) {
        const double first = angle(x0);
        const double width = around(angle(x1) - first);
        return width > Pi ? std::array<double, 2>{first + width, 2 * Pi - width}
                          : std::array<double, 2>{first, width};
    };
    const auto own = wedge(a[0], a[1]);
    const auto other = wedge(b[2], b[3]);
    // The other wedge's start from the own one's, within half a turn.
    const double start = around(other[0] - own[0] + Pi) - Pi;
    const double overlap = std::min(own[1], start + other[1]) - std::max(0.0, start);
    if (overlap > 0) {
        return -overlap;
    }
    return std::min(-overlap, 2 * Pi - own[1] - other[1] + overlap);
}

bool neighbours(std::int32_t i, std::int32_t j, std::int32_t n) {
    return (j - i + n) % n == 1 || (i - j + n) % n == 1;
}

struct Approach {
    double others = std::numeric_limits<double>::infinity(); // distance over L
    double othersAt = 0;                                     // degrees
    double hinge = std::numeric_limits<double>::infinity();  // radians
    double hingeAt = 0;
};

// Over a turn in `steps` equal steps.
Approach closestApproach(std::int32_t n, double spacing, std::int32_t steps) {
    Approach result;
    for (std::int32_t step = 0; step < steps; ++step) {
        const double degrees = 360.0 * step / steps;
        const Ring ring = ringAt(n, degrees * Pi / 180, spacing);
        for (std::int32_t i = 0; i < n; ++i) {
            const Tetrahedron a = ring.tetrahedron(i);
            const TPoint3D ca = scaled(0.25, a[0] + a[1] + a[2] + a[3]);
            for (std::int32_t j = i + 1; j < n; ++j) {
                const Tetrahedron b = ring.tetrahedron(j);
                if (neighbours(i, j, n)) {
                    const bool wraps = i == 0 && j == n - 1;
                    const double c = wraps ? hingeClearance(b, a) : hingeClearance(a, b);
                    if (c < result.hinge) {
                        result.hinge = c;
                        result.hingeAt = degrees;
                    }
                    continue;
                }
                // Two spheres about the centres hold the tetrahedra.
                const TPoint3D cb = scaled(0.25, b[0] + b[1] + b[2] + b[3]);
                const double reach = 2 * std::sqrt(spacing * spacing / 4 + 1);
                if (length(ca - cb) - reach > result.others) {
                    continue;
                }
                const double d = distance(a, b);
                if (d < result.others) {
                    result.others = d;
                    result.othersAt = degrees;
                }
            }
        }
    }
    return result;
}

bool collides(std::int32_t n, double spacing, std::int32_t steps) {
    const Approach a = closestApproach(n, spacing, steps);
    return a.others < -1e-9 || a.hinge < -1e-9;
}

struct BuiltFigures {
    double edgeError = 0;  // relative
    double angleError = 0; // degrees
    double closure = 0;    // relative to d
    double step = 0;       // fraction of 2L
};

BuiltFigures builtFigures(std::int32_t n) {
    BuiltFigures f;
    const double L = EdgeLength;
    const double d = rigidRingSpacing(n) * L;
    const double side = std::sqrt(d * d + 2 * L * L);
    KaleidoModel m;
    KaleidoModel previous;
    buildRigidRing(previous, n, EdgeLength, 359);
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        buildRigidRing(m, n, EdgeLength, turn);
        for (std::int32_t i = 0; i < 2 * n; ++i) {
            f.step = std::max(f.step, length(m.Vertices[i] - previous.Vertices[i]) / (2 * L));
        }
        for (std::int32_t i = 0; i < n; ++i) {
            const Tetrahedron t{m.Vertices[2 * i], m.Vertices[2 * i + 1], m.Vertices[2 * i + 2],
                                m.Vertices[2 * i + 3]};
            for (std::size_t e = 0; e < Edges.size(); ++e) {
                const double expected = e == 0 || e == 5 ? 2 * L : side;
                const double actual = length(t[Edges[e][1]] - t[Edges[e][0]]);
                f.edgeError = std::max(f.edgeError, std::abs(actual / expected - 1));
            }
            const TPoint3D b0 = unit(t[1] - t[0]);
            const TPoint3D b1 = unit(t[3] - t[2]);
            f.angleError = std::max(
                f.angleError, std::abs(std::asin(std::clamp(dot(b0, b1), -1.0, 1.0))) * 180 / Pi);
            const TPoint3D s = scaled(0.5, (t[2] + t[3]) - (t[0] + t[1]));
            f.closure = std::max({f.closure, std::abs(length(s) / d - 1), std::abs(dot(s, b0)) / d,
                                  std::abs(dot(s, b1)) / d});
        }
        previous = m;
    }
    return f;
}

} // namespace
} // namespace kaleido

int main() {
    using namespace kaleido;
    std::printf(
        "Rigid ring: n congruent tetrahedra, hinge edges 2L, the hinges' midpoints d apart.\n"
        "Turning angle tau: the angle through which every tetrahedron has turned about\n"
        "its own axis (the common perpendicular of its two hinge edges); at 0 degrees the\n"
        "ring lies flat, even hinges horizontal and radial, odd hinges vertical.\n"
        "Figures of the built model (L = %d) over the whole degrees 0..359; closest\n"
        "approach over the turn in steps of 0.05 degrees.\n\n",
        EdgeLength);
    std::printf("%3s %8s %11s %11s %11s %9s %12s %8s %12s %8s\n", "n", "d/L", "edge err",
                "hinge err", "closure", "step %2L", "others / L", "at deg", "hinge deg", "at deg");
    for (std::int32_t n = 6; n <= MaxTetrahedra; n += 2) {
        const BuiltFigures f = builtFigures(n);
        const Approach a = closestApproach(n, rigidRingSpacing(n), 7200);
        std::printf("%3d %8.5f %11.2e %11.2e %11.2e %9.3f %12.6f %8.2f %12.4f %8.2f\n", n,
                    rigidRingSpacing(n), f.edgeError, f.angleError, f.closure, 100 * f.step,
                    a.others, a.othersAt, a.hinge * 180 / Pi, a.hingeAt);
    }
    std::printf(
        "\nedge err: largest relative error of a tetrahedron's six edges; hinge err: largest\n"
        "deviation of two consecutive hinges from 90 degrees; closure: largest relative\n"
        "error of a side of the midpoint polygon or of its right angles to the hinges;\n"
        "step: largest move of a vertex from one degree to the next; others: closest\n"
        "approach of two tetrahedra without a common hinge; hinge deg: the smallest angle\n"
        "between two neighbours seen along their common hinge.\n\n");

    // Six tetrahedra: bisect the spacing at which any two first overlap.
    const std::int32_t n = 6;
    double low = 1.60;  // collides
    double high = 1.82; // free
    for (int i = 0; i < 40; ++i) {
        const double middle = (low + high) / 2;
        (collides(n, middle, 3600) ? low : high) = middle;
    }
    const Approach coarse = closestApproach(n, low, 3600);
    std::printf("n = 6: the tetrahedra collide below d/L = %.9f (steps of 0.1 degrees;\n"
                "tan(2 pi / n) = sqrt 3 = %.9f), first at %.2f degrees (neighbours) and %.2f\n"
                "(others).\n",
                high, std::tan(2 * Pi / n), coarse.hingeAt, coarse.othersAt);
    for (const double spacing : {high - 1e-6, high + 1e-6}) {
        const Approach fine = closestApproach(n, spacing, 36000);
        std::printf("  d/L = %.9f in steps of 0.01 degrees: %s (neighbours %.3e degrees at %.2f, "
                    "others %.3e L at %.2f)\n",
                    spacing, fine.hinge < -1e-9 || fine.others < -1e-9 ? "collide" : "free",
                    fine.hinge * 180 / Pi, fine.hingeAt, fine.others, fine.othersAt);
    }
    std::printf("  chosen d/L = %.2f\n", rigidRingSpacing(n));
    return 0;
}
