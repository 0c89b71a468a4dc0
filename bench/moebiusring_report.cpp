// Figures of the Moebius ring for every count it builds: the critical
// twist and modulus, how exactly the built model keeps its links rigid, its
// twist and the flow's invariant E1, how far a vertex moves per degree, how
// close two links come over a turn sampled finely between the whole
// degrees, and how long a count's first use (solving for the modulus and
// the 360 poses) takes.
#include "kaleidomodel.h"
#include "moebiusring.h"
#include "ringapproach.h"
#include "tetrahedra.h"
#include "wholedegrees.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace kaleido {
namespace {

// Prints a table with one row for each count from 7 to MaxTetrahedra. For each count, main times a
// first build, then builtFigures walks the built model through the whole degrees and keeps the
// worst deviation from the ideal link. closestApproach works apart from that model, on rings of L
// = 1 made straight from the hinges, so turns between degrees can be sampled. The timed build must
// stay the first call for its count, or the solving drops out of the time.
constexpr double Pi = std::numbers::pi;
// L is half a hinge, so a built hinge is 240 long.
constexpr std::int32_t EdgeLength = 120;
constexpr std::int32_t ApproachSteps = 3600;

// Link i of a ring given by its 2n vertices and their reversed copies.
Tetrahedron linkOf(const TPoint3D* v, std::int32_t i) {
    // Hinge i and the next one. The last link, i = n - 1, reads v[2n] and v[2n + 1], the reversed
    // copy of hinge 0, so the ring closes without a special case.
    return {v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3]};
}

RingVertices ringAt(std::int32_t n, double turn) {
    RingHinges hinges;
    moebiusRingHinges(n, turn, hinges);
    return ringOfHinges(n, hinges, /*reversedCopies=*/true);
}

Approach closestApproach(std::int32_t n) {
    // The centre is d / 2 = sqrt 0.5 from each hinge's midpoint and a vertex 1 further along the
    // hinge, at right angles: sqrt 1.5, about 1.225.
    const double reach = 2 * std::sqrt(0.5 + 1); // twice a link's circumradius for L = 1
    return approachOverTurn(
        n, ApproachSteps, reach, [n](double turn) { return ringAt(n, turn); }, clearanceAtHinge);
}

// Discrete curvature at hinge k: 2 tan of half the signed angle by which the midline turns about
// the hinge. A turn of 60 degrees gives 2 tan 30 = 1.155. A reversed copy flips the sign, which
// the caller's square removes.
double curvature(const TPoint3D* v, std::int32_t k) {
    const auto mid = [&](std::int32_t h) { return scaled(0.5, v[2 * h] + v[2 * h + 1]); };
    const TPoint3D before = unit(mid(k) - mid(k - 1));
    const TPoint3D after = unit(mid(k + 1) - mid(k));
    const TPoint3D b = unit(v[2 * k + 1] - v[2 * k]);
    return 2 * std::tan(std::atan2(dot(cross(before, after), b), dot(before, after)) / 2);
}

struct BuiltFigures {
    double edgeError = 0;  // relative
    double twistError = 0; // degrees
    double e1Error = 0;    // relative
    double step = 0;       // fraction of 2L
};

BuiltFigures builtFigures(std::int32_t n) {
    BuiltFigures f;
    const double L = EdgeLength;
    const double d = std::sqrt(2.0) * L;
    const double twist = moebiusRingTwist(n);
    const double c = std::cos(twist);
    // In the order of Edges, since both are indexed by e. Ends on the same side differ by 1 - c,
    // opposite ends by 1 + c; at a twist of 90 degrees all six would be 240.
    const std::array<double, 6> expected{2 * L,
                                         std::sqrt(d * d + 2 * L * L * (1 - c)),
                                         std::sqrt(d * d + 2 * L * L * (1 + c)),
                                         std::sqrt(d * d + 2 * L * L * (1 + c)),
                                         std::sqrt(d * d + 2 * L * L * (1 - c)),
                                         2 * L};
    double e1Start = 0;
    f.step = overWholeDegrees(
        buildMoebiusRing, n, EdgeLength, [&](const KaleidoModel& m, std::int32_t turn) {
            double e1 = 0;
            // k = n reaches hinge n + 1, so the model must hold vertices up to v[2n + 3].
            for (std::int32_t k = 1; k <= n; ++k) {
                const double kappa = curvature(m.Vertices.data(), k);
                e1 += std::log(1 + kappa * kappa / 4);
            }
            // Degree 0 has to come first: the other degrees are divided by its sum.
            if (turn == 0) {
                e1Start = e1;
            }
            f.e1Error = std::max(f.e1Error, std::abs(e1 / e1Start - 1));
            for (std::int32_t i = 0; i < n; ++i) {
                const Tetrahedron t = linkOf(m.Vertices.data(), i);
                for (std::size_t e = 0; e < Edges.size(); ++e) {
                    const double actual = length(t[Edges[e][1]] - t[Edges[e][0]]);
                    f.edgeError = std::max(f.edgeError, std::abs(actual / expected[e] - 1));
                }
                // Rounding can push the dot product just past 1, where acos gives NaN, and
                // std::max would silently drop it.
                const double angle =
                    std::acos(std::clamp(dot(unit(t[1] - t[0]), unit(t[3] - t[2])), -1.0, 1.0));
                f.twistError = std::max(f.twistError, std::abs(angle - twist) * 180 / Pi);
            }
        });
    return f;
}

} // namespace
} // namespace kaleido

int main() {
    using namespace kaleido;
    std::printf("Moebius ring: n links, hinges 2L, midpoints d = L sqrt 2 apart, every two\n"
                "consecutive hinges at the critical twist alpha_n; 0..360 degrees is one\n"
                "period of the eversion. Figures of the built model (L = %d) over the whole\n"
                "degrees; closest approach over the turn in steps of %.2f degrees.\n\n",
                EdgeLength, 360.0 / ApproachSteps);
    // The percent sign in "step %2L" is safe from printf because it sits in an argument, not in
    // the format.
    std::printf("%3s %15s %20s %9s %9s %9s %9s %9s %8s %9s %8s %9s\n", "n", "alpha deg", "k_n",
                "edge err", "twist err", "E1 err", "step %2L", "others/L", "at deg", "hinge deg",
                "at deg", "first ms");
    for (std::int32_t n = 7; n <= MaxTetrahedra; ++n) {
        KaleidoModel m;
        const auto begin = std::chrono::steady_clock::now();
        buildMoebiusRing(m, n, EdgeLength, 0);
        const auto end = std::chrono::steady_clock::now();
        const double firstUse = std::chrono::duration<double, std::milli>(end - begin).count();
        const BuiltFigures f = builtFigures(n);
        const Approach a = closestApproach(n);
        std::printf("%3d %15.11f %20.17f %9.1e %9.1e %9.1e %9.3f %9.5f %8.2f %9.4f %8.2f %9.2f\n",
                    n, moebiusRingTwist(n) * 180 / Pi, moebiusRingModulus(n), f.edgeError,
                    f.twistError, f.e1Error, 100 * f.step, a.others, a.othersAt, a.hinge * 180 / Pi,
                    a.hingeAt, firstUse);
    }
    std::printf(
        "\nedge err: largest relative error of a link's six edges; twist err: largest\n"
        "deviation of two consecutive hinges from alpha_n (degrees); E1 err: largest\n"
        "relative change of sum log(1 + kappa^2 / 4) from 0 degrees; step: largest move of\n"
        "a vertex from one degree to the next (359 to 0 included); others: closest approach\n"
        "of two links without a common hinge; hinge deg: the smallest angle between two\n"
        "neighbours seen along their common hinge; first ms: a count's first build,\n"
        "solving for k_n and computing its 360 poses.\n");
    return 0;
}
