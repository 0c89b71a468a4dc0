#pragma once
// The Moebius ring's closed form as a discrete curve, before it is placed:
// frames F_j = [t_j, n_j, b_j], F_0 = I, F_{j+1} = F_j R_t(alpha) R_b(phi_{j+1}),
// X_0 = 0, X_{j+1} = X_j + d t_j, and kappa_j = 2 tan(phi_j / 2) =
// A cn(omega + j delta; k), delta = 6K / n, A = 2k sn(delta) / dn(delta),
// cos alpha = cn(delta) + (sn(delta) / dn(delta)) Z(delta; k). The modulus
// k_n is the root of one closure condition: the normal n_n must have no
// component along t_0 (with it the whole frame comes back as
// F_0 diag(1, -1, -1) and X_n = X_0).

#include "jacobielliptic.h"
#include "kaleidomodel.h"
#include "pointfit.h"

#include <array>
#include <cstdint>

namespace kaleido {

struct MoebiusConstants {
    std::int32_t n = 0;
    Extended modulus = 0;
    Extended quarterPeriod = 0; // K(k)
    Extended delta = 0;         // 6K / n
    Extended amplitude = 0;     // A
    Extended cosTwist = 0;
    Extended sinTwist = 0;
    Extended spacing = 0; // d / L = sqrt 2
    JacobiValues step{};  // sn, cn, dn of delta
};

// The constants of the closing modulus for 7 <= n <= 22.
MoebiusConstants solveMoebiusRing(std::int32_t n);

// The constants of any modulus, for the solver and for studies.
MoebiusConstants moebiusConstantsFor(std::int32_t n, Extended k);

// cn(omega + j delta) for j = 0..n-1 from sn, cn, dn of omega and of j delta.
void curvaturesAt(const MoebiusConstants& c, const JacobiValues& omega,
                  const std::array<JacobiValues, MaxTetrahedra>& steps,
                  std::array<Extended, MaxTetrahedra + 1>& kappa);

// Hinge midpoints X_0..X_{n-1} and directions b_0..b_{n-1} for L = 1 from
// kappa_0..kappa_{n-1}; returns F_n's normal n_n written in F_0, which is
// (0, -1, 0) for a closed ring.
ExtendedPoint curveFrom(const MoebiusConstants& c,
                        const std::array<Extended, MaxTetrahedra + 1>& kappa,
                        ExtendedPoint* midpoints, ExtendedPoint* directions);

} // namespace kaleido
