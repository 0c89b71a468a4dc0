/*
 * Solves for the modulus at which the discrete curve closes, and turns a modulus and a phase into
 * the curve's hinges. The solver tries moduli through closureResidual, and a trial runs the same
 * chain as a pose: constants, curvatures, then frames stepped along the curve. Nothing is stored
 * between calls, so the steps a caller passes must belong to the same constants.
 */
#include "moebiuscurve.h"

#include <cmath>

namespace kaleido {
namespace {

// The closing modulus lies inside this bracket for every count 7..22, and
// it holds no other root of the closure condition.
constexpr Extended LowerModulus = 0.5L;
constexpr Extended UpperModulus = 0.9L;
constexpr std::int32_t MaxIterations = 200;

struct Frame {
    ExtendedPoint t;
    ExtendedPoint n;
    ExtendedPoint b;
};

// F R_t(alpha) R_b(phi), with cos phi and sin phi rational in kappa.
Frame advance(const Frame& f, Extended cosTwist, Extended sinTwist, Extended kappa) {
    const Extended half = kappa / 2;
    const Extended denominator = 1 + half * half;
    const Extended cosPhi = (1 - half * half) / denominator;
    const Extended sinPhi = 2 * half / denominator;
    // The twist about t comes first; the bend then turns about the new b, which is why b is
    // returned as it stands.
    const ExtendedPoint n = cosTwist * f.n + sinTwist * f.b;
    const ExtendedPoint b = cosTwist * f.b - sinTwist * f.n;
    return {cosPhi * f.t + sinPhi * n, cosPhi * n - sinPhi * f.t, b};
}

// Signed component of the last normal along t_0 for the pose at omega = 0. The steps j delta are
// summed by the addition theorem, which saves an elliptic evaluation per hinge.
Extended closureResidual(std::int32_t n, Extended k) {
    const MoebiusConstants c = moebiusConstantsFor(n, k);
    std::array<JacobiValues, MaxTetrahedra> steps{};
    steps[0] = {0, 1, 1};
    for (std::int32_t j = 1; j < n; ++j) {
        steps[j] = jacobiSum(steps[j - 1], c.step, k);
    }
    std::array<Extended, MaxTetrahedra + 1> kappa{};
    curvaturesAt(c, {0, 1, 1}, steps, kappa);
    std::array<ExtendedPoint, MaxTetrahedra> midpoints{};
    std::array<ExtendedPoint, MaxTetrahedra> directions{};
    return curveFrom(c, kappa, midpoints.data(), directions.data()).x;
}

} // namespace

MoebiusConstants moebiusConstantsFor(std::int32_t n, Extended k) {
    const JacobiElliptic jacobi(k);
    MoebiusConstants c;
    c.n = n;
    c.modulus = k;
    c.quarterPeriod = jacobi.quarterPeriod();
    // n steps span 6K, one and a half periods of cn, so the curvature returns with its sign
    // changed; n = 9 gives delta = 2K / 3.
    c.delta = 6 * c.quarterPeriod / n;
    const JacobiValues v = jacobi.at(c.delta);
    c.step = v;
    c.amplitude = 2 * k * v.sn / v.dn;
    c.cosTwist = v.cn + v.sn / v.dn * jacobi.zeta(c.delta);
    c.sinTwist = std::sqrt((1 - c.cosTwist) * (1 + c.cosTwist));
    c.spacing = std::sqrt(static_cast<Extended>(2));
    return c;
}

MoebiusConstants solveMoebiusRing(std::int32_t n) {
    // Regula falsi with the Illinois halving: the bracket always holds the
    // root and shrinks superlinearly.
    Extended low = LowerModulus;
    Extended high = UpperModulus;
    Extended fLow = closureResidual(n, low);
    Extended fHigh = closureResidual(n, high);
    std::int32_t side = 0;
    for (std::int32_t i = 0; i < MaxIterations && fLow != 0 && fHigh != 0; ++i) {
        const Extended next = (low * fHigh - high * fLow) / (fHigh - fLow);
        // Written as a negation so that a NaN also ends the loop, as does a step that rounding
        // puts on an end of the bracket.
        if (!(next > low && next < high)) {
            break;
        }
        const Extended f = closureResidual(n, next);
        if ((f < 0) == (fLow < 0)) {
            low = next;
            fLow = f;
            // The low end has moved twice running, so the high value is halved to pull the next
            // step towards it: ends 0.5 and 0.9 with values -1 and 3 give 0.6, with 1.5 for 3 they
            // give 0.66.
            if (side == -1) {
                fHigh /= 2;
            }
            side = -1;
        } else {
            high = next;
            fHigh = f;
            if (side == 1) {
                fLow /= 2;
            }
            side = 1;
        }
    }
    return moebiusConstantsFor(n, std::fabs(fLow) < std::fabs(fHigh) ? low : high);
}

void curvaturesAt(const MoebiusConstants& c, const JacobiValues& omega,
                  const std::array<JacobiValues, MaxTetrahedra>& steps,
                  std::array<Extended, MaxTetrahedra + 1>& kappa) {
    for (std::int32_t j = 0; j < c.n; ++j) {
        kappa[j] = c.amplitude * jacobiSum(omega, steps[j], c.modulus).cn;
    }
    // cn(u + 6K) = -cn(u), exactly.
    kappa[c.n] = -kappa[0];
}

ExtendedPoint curveFrom(const MoebiusConstants& c,
                        const std::array<Extended, MaxTetrahedra + 1>& kappa,
                        ExtendedPoint* midpoints, ExtendedPoint* directions) {
    Frame f{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ExtendedPoint x{0, 0, 0};
    for (std::int32_t j = 0; j < c.n; ++j) {
        midpoints[j] = x;
        directions[j] = f.b;
        x = x + c.spacing * f.t;
        // The last pass reads the negated kappa[n]; kappa[0] itself is not used here.
        f = advance(f, c.cosTwist, c.sinTwist, kappa[j + 1]);
    }
    return f.n;
}

} // namespace kaleido
