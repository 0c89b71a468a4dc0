/*
 * Evaluates elliptic functions from a table of means that the constructor builds once per modulus.
 * at() and zeta() both have amplitudes() walk that table backwards for their argument, then read
 * the result off the angles. jacobiSum needs no table and combines values already computed for the
 * same modulus.
 */
#include "jacobielliptic.h"

#include "extendedtrig.h"

#include <cmath>
#include <limits>

namespace kaleido {
namespace {

// Below this c_N / a_N the next level would change nothing in extended.
constexpr Extended LevelTolerance = std::numeric_limits<Extended>::epsilon() / 4;

} // namespace

JacobiElliptic::JacobiElliptic(Extended k) : m_k(k) {
    Extended a = 1;
    // The factored form avoids the cancellation that 1 - k * k suffers for k near 1.
    Extended b = std::sqrt((1 - k) * (1 + k));
    m_a[0] = a;
    m_c[0] = k;
    std::int32_t i = 0;
    // The index test keeps i + 1 inside the arrays. For k = 0 the loop never runs, leaving K = pi
    // / 2.
    while (i + 1 < static_cast<std::int32_t>(m_a.size()) &&
           std::fabs(m_c[i]) > LevelTolerance * a) {
        // Both means need the old a and b, so a is replaced last.
        const Extended next = (a + b) / 2;
        m_c[i + 1] = (a - b) / 2;
        b = std::sqrt(a * b);
        a = next;
        ++i;
        m_a[i] = a;
    }
    m_levels = i;
    m_quarter = ExtendedPi / (2 * a);
}

std::int32_t JacobiElliptic::amplitudes(Extended u, std::array<Extended, 16>& phi) const {
    const std::int32_t n = m_levels;
    // 2^n exactly: a power of two scales without rounding.
    phi[n] = m_a[n] * u * static_cast<Extended>(std::int64_t{1} << n);
    for (std::int32_t i = n; i > 0; --i) {
        phi[i - 1] = (phi[i] + extendedAsin(m_c[i] / m_a[i] * extendedSin(phi[i]))) / 2;
    }
    return n;
}

JacobiValues JacobiElliptic::at(Extended u) const {
    std::array<Extended, 16> phi{};
    amplitudes(u, phi);
    const Extended sn = extendedSin(phi[0]);
    // 1 - k^2 sn^2 >= k'^2: no cancellation worth the name for k < 1.
    return {sn, extendedCos(phi[0]), std::sqrt((1 - m_k * sn) * (1 + m_k * sn))};
}

Extended JacobiElliptic::zeta(Extended u) const {
    std::array<Extended, 16> phi{};
    const std::int32_t n = amplitudes(u, phi);
    Extended sum = 0;
    // Stops before level 0: c_0 = k is not part of the sum.
    for (std::int32_t i = n; i > 0; --i) {
        sum += m_c[i] * extendedSin(phi[i]);
    }
    return sum;
}

JacobiValues jacobiSum(const JacobiValues& u, const JacobiValues& v, Extended k) {
    const Extended k2 = k * k;
    const Extended denominator = 1 - k2 * u.sn * u.sn * v.sn * v.sn;
    return {(u.sn * v.cn * v.dn + v.sn * u.cn * u.dn) / denominator,
            (u.cn * v.cn - u.sn * v.sn * u.dn * v.dn) / denominator,
            (u.dn * v.dn - k2 * u.sn * v.sn * u.cn * v.cn) / denominator};
}

} // namespace kaleido
