// Figures of the rigid ring for every count it builds: how exactly the
// built model keeps its tetrahedra rigid and its hinges perpendicular, how
// far a vertex moves per degree, how close two tetrahedra come over a turn
// sampled finely between the whole degrees, and for six tetrahedra the
// spacing below which they collide.
#include "kaleidomodel.h"
#include "rigidring.h"
#include "ringapproach.h"
#include "tetrahedra.h"
#include "wholedegrees.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace kaleido {
namespace {

constexpr double Pi = std::numbers::pi;
// This is L, half a hinge edge: the hinge edges of the built model measure 240.
constexpr std::int32_t EdgeLength = 120;

// The ring for L = 1 at any angle and spacing.
RingVertices ringAt(std::int32_t n, double turn, double spacing) {
    RingHinges hinges;
    rigidRingHinges(n, turn, spacing, hinges);
    return ringOfHinges(n, hinges, /*reversedCopies=*/false);
}

// Neighbours i and i + 1 seen along their hinge: the smaller angle between
// their wedges, negative when the wedges overlap.
double hingeClearance(const Tetrahedron& a, const Tetrahedron& b) {
    const auto [own, other] = hingeWedges(a, b);
    // The other wedge's start from the own one's, within half a turn.
    const double start = aroundTurn(other.start - own.start + Pi) - Pi;
    const double overlap = std::min(own.width, start + other.width) - std::max(0.0, start);
    if (overlap > 0) {
        return -overlap;
    }
    return std::min(-overlap, 2 * Pi - own.width - other.width + overlap);
}

// Over a turn in `steps` equal steps.
Approach closestApproach(std::int32_t n, double spacing, std::int32_t steps) {
    // Each vertex lies d/2 along the axis and 1 along a hinge from the centre, which gives the
    // circumradius to double.
    const double reach = 2 * std::sqrt(spacing * spacing / 4 + 1);
    return approachOverTurn(
        n, steps, reach, [&](double turn) { return ringAt(n, turn, spacing); }, hingeClearance);
}

bool collides(std::int32_t n, double spacing, std::int32_t steps) {
    const Approach a = closestApproach(n, spacing, steps);
    // Rounding can push a mere touch slightly below zero, so an overlap of up to 1e-9 still counts
    // as free.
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
    // The four edges that are not hinges join ends of perpendicular hinges, with offsets L, L and
    // d at right angles.
    const double side = std::sqrt(d * d + 2 * L * L);
    f.step =
        overWholeDegrees(buildRigidRing, n, EdgeLength, [&](const KaleidoModel& m, std::int32_t) {
            for (std::int32_t i = 0; i < n; ++i) {
                const Tetrahedron t{m.Vertices[2 * i], m.Vertices[2 * i + 1], m.Vertices[2 * i + 2],
                                    m.Vertices[2 * i + 3]};
                for (std::size_t e = 0; e < Edges.size(); ++e) {
                    // Relies on the order of Edges: entries 0 and 5 must be the two hinge edges.
                    const double expected = e == 0 || e == 5 ? 2 * L : side;
                    const double actual = length(t[Edges[e][1]] - t[Edges[e][0]]);
                    f.edgeError = std::max(f.edgeError, std::abs(actual / expected - 1));
                }
                const TPoint3D b0 = unit(t[1] - t[0]);
                const TPoint3D b1 = unit(t[3] - t[2]);
                // The arcsine of the unit vectors' dot product is their deviation from a right
                // angle, 0 when perpendicular. The clamp keeps rounding past 1 from yielding NaN.
                f.angleError =
                    std::max(f.angleError,
                             std::abs(std::asin(std::clamp(dot(b0, b1), -1.0, 1.0))) * 180 / Pi);
                // Runs from one hinge's midpoint to the next one's; ideally it is d long and
                // perpendicular to both hinges.
                const TPoint3D s = scaled(0.5, (t[2] + t[3]) - (t[0] + t[1]));
                f.closure = std::max({f.closure, std::abs(length(s) / d - 1),
                                      std::abs(dot(s, b0)) / d, std::abs(dot(s, b1)) / d});
            }
        });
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
        // 7200 steps are the 0.05 degrees the heading announces; change both together.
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
    // The bisection keeps low colliding and high free, so the start values must bracket the limit.
    // Forty halvings shrink the 0.22 between them to about 2e-13.
    double low = 1.60;  // collides
    double high = 1.82; // free
    for (int i = 0; i < 40; ++i) {
        const double middle = (low + high) / 2;
        (collides(n, middle, 3600) ? low : high) = middle;
    }
    // Taken at low, the end that still collides, so the angles show where the closest approaches
    // fall at the limit.
    const Approach coarse = closestApproach(n, low, 3600);
    std::printf("n = 6: the tetrahedra collide below d/L = %.9f (steps of 0.1 degrees;\n"
                "tan(2 pi / n) = sqrt 3 = %.9f), first at %.2f degrees (neighbours) and %.2f\n"
                "(others).\n",
                high, std::tan(2 * Pi / n), coarse.hingeAt, coarse.othersAt);
    // Looks at both sides of the limit in ten times finer steps, which can reveal a contact
    // between the coarse samples. The offset of 1e-6 far exceeds what the bisection left open.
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
