#pragma once
// Jacobi's elliptic functions sn, cn, dn, the complete integral K and
// Jacobi's zeta function Z for one modulus k (0 <= k < 1), by the
// arithmetic-geometric mean and the descending Landen transformation:
// a_0 = 1, b_0 = k' = sqrt(1 - k^2), c_0 = k, a_{i+1} = (a_i + b_i) / 2,
// b_{i+1} = sqrt(a_i b_i), c_{i+1} = (a_i - b_i) / 2 until c_N vanishes;
// K = pi / (2 a_N). For an argument u the amplitudes run back from
// phi_N = 2^N a_N u by sin(2 phi_{i-1} - phi_i) = (c_i / a_i) sin phi_i, and
// sn = sin phi_0, cn = cos phi_0, Z = sum c_i sin phi_i (i = 1..N).
//
// Extended arithmetic with the quad-precision sine and arcsine rounded once
// to extended, so that every system gives the same bits.

#include "extended.h"

#include <array>
#include <cstdint>

namespace kaleido {

struct JacobiValues {
    Extended sn;
    Extended cn;
    Extended dn;
};

class JacobiElliptic {
public:
    // 0 <= k < 1.
    explicit JacobiElliptic(Extended k);

    Extended modulus() const { return m_k; }
    // The complete elliptic integral of the first kind, K(k).
    Extended quarterPeriod() const { return m_quarter; }
    JacobiValues at(Extended u) const;
    // Jacobi's zeta function Z(u; k) = E(am u) - (E / K) u.
    Extended zeta(Extended u) const;

private:
    // Fills phi_0..phi_N for u; returns N.
    std::int32_t amplitudes(Extended u, std::array<Extended, 16>& phi) const;

    Extended m_k;
    Extended m_quarter = 0;
    std::int32_t m_levels = 0;
    std::array<Extended, 16> m_a{};
    std::array<Extended, 16> m_c{};
};

// The addition theorem: sn, cn and dn of u + v from those of u and v,
// rational, so the poses need only a few direct evaluations.
JacobiValues jacobiSum(const JacobiValues& u, const JacobiValues& v, Extended k);

} // namespace kaleido
