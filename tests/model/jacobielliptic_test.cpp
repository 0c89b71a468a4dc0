// Jacobi's functions against the standard library's elliptic integrals:
// u = F(phi, k) has amplitude phi, so sn u = sin phi, cn u = cos phi,
// dn u = sqrt(1 - k^2 sin^2 phi) and Z(u) = E(phi, k) - (E(k) / K(k)) u.
#include "jacobielliptic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kaleido {
namespace {

using Long = long double;

const std::vector<Long> Moduli{0.0L, 0.1L,  0.5L, 0.6459838922460005L, 0.7976236788790476L,
                               0.9L, 0.999L};
const std::vector<Long> Amplitudes{-2.0L, 0.0L, 0.3L, 1.0L, 1.5L, 2.5L, 4.0L, 7.0L, 13.0L};

TEST(JacobiElliptic, QuarterPeriodIsTheCompleteIntegral) {
    for (Long k : Moduli) {
        const JacobiElliptic j(k);
        EXPECT_NEAR(static_cast<double>(j.quarterPeriod() / std::comp_ellint_1(k)), 1.0, 1e-17)
            << k;
        EXPECT_EQ(j.modulus(), k);
    }
    EXPECT_EQ(JacobiElliptic(0).quarterPeriod(), std::numbers::pi_v<Long> / 2);
}

TEST(JacobiElliptic, InvertsTheIncompleteIntegral) {
    for (Long k : Moduli) {
        const JacobiElliptic j(k);
        const Long quarter = std::comp_ellint_1(k);
        const Long ratio = std::comp_ellint_2(k) / quarter;
        for (Long phi : Amplitudes) {
            SCOPED_TRACE(testing::Message()
                         << "k " << static_cast<double>(k) << " phi " << static_cast<double>(phi));
            const Long u = std::ellint_1(k, phi);
            const JacobiValues v = j.at(u);
            EXPECT_NEAR(static_cast<double>(v.sn - std::sin(phi)), 0.0, 5e-17);
            EXPECT_NEAR(static_cast<double>(v.cn - std::cos(phi)), 0.0, 5e-17);
            const Long s = k * std::sin(phi);
            EXPECT_NEAR(static_cast<double>(v.dn - std::sqrt(1 - s * s)), 0.0, 5e-17);
            const Long zeta = std::ellint_2(k, phi) - ratio * u;
            // The reference's own error grows with K near k = 1.
            EXPECT_NEAR(static_cast<double>(j.zeta(u) - zeta), 0.0, 2e-15);
        }
    }
}

// The limits: circular functions at k = 0, where Z vanishes; and the
// quarter-period values sn K = 1, cn K = 0, dn K = k', Z(K) = 0.
TEST(JacobiElliptic, MeetsItsLimitsAndQuarterPeriodValues) {
    const JacobiElliptic circular(0);
    for (Long u : {-3.0L, 0.2L, 1.0L, 5.0L}) {
        const JacobiValues v = circular.at(u);
        EXPECT_NEAR(static_cast<double>(v.sn - std::sin(u)), 0.0, 1e-18);
        EXPECT_NEAR(static_cast<double>(v.cn - std::cos(u)), 0.0, 1e-18);
        EXPECT_EQ(v.dn, 1.0L);
        EXPECT_EQ(circular.zeta(u), 0.0L);
    }
    for (Long k : Moduli) {
        const JacobiElliptic j(k);
        const JacobiValues v = j.at(j.quarterPeriod());
        EXPECT_NEAR(static_cast<double>(v.sn), 1.0, 1e-18) << k;
        EXPECT_NEAR(static_cast<double>(v.cn), 0.0, 1e-17) << k;
        EXPECT_NEAR(static_cast<double>(v.dn - std::sqrt(1 - k * k)), 0.0, 1e-17) << k;
        EXPECT_NEAR(static_cast<double>(j.zeta(j.quarterPeriod())), 0.0, 1e-17) << k;
    }
}

TEST(JacobiElliptic, AdditionTheoremAgreesWithDirectValues) {
    for (Long k : Moduli) {
        const JacobiElliptic j(k);
        for (Long u : {-1.3L, 0.0L, 0.4L, 2.2L}) {
            for (Long w : {0.0L, 0.7L, 1.9L, 6.1L}) {
                const JacobiValues sum = jacobiSum(j.at(u), j.at(w), k);
                const JacobiValues direct = j.at(u + w);
                EXPECT_NEAR(static_cast<double>(sum.sn - direct.sn), 0.0, 1e-17) << k << " " << u;
                EXPECT_NEAR(static_cast<double>(sum.cn - direct.cn), 0.0, 1e-17) << k << " " << u;
                EXPECT_NEAR(static_cast<double>(sum.dn - direct.dn), 0.0, 1e-17) << k << " " << u;
            }
        }
    }
}

} // namespace
} // namespace kaleido
