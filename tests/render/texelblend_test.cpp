// The fill's quick floor division: a floating estimate made exact must give
// what whole-number division gives, across the ranges the rows reach.
#include "texelblend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kaleido::texelblend {
namespace {

// The reference answer, worked out in Wide. Narrowing it back loses nothing, since a quotient by a
// whole number other than zero is never larger in size than n.
std::int64_t exactFloorDiv(std::int64_t n, std::int64_t d) {
    return static_cast<std::int64_t>(floorDiv(Wide{n}, Wide{d}));
}

TEST(TexelBlend, QuickFloorDivisionIsExact) {
    constexpr std::int64_t Big = std::int64_t{1} << 61;
    // Up to 2^53 a double holds every whole number; 2^53 + 1 already rounds to its neighbour.
    // Values on both sides of it test the estimate where its inputs are exact and where they no
    // longer are.
    constexpr std::int64_t Exact = std::int64_t{1} << 53;
    const std::vector<std::int64_t> numerators{0,
                                               1,
                                               -1,
                                               7,
                                               -7,
                                               255,
                                               -256,
                                               Exact - 1,
                                               Exact,
                                               Exact + 1,
                                               -Exact - 1,
                                               Big - 1,
                                               -(Big - 1),
                                               3 * (Exact + 7),
                                               -5 * (Exact + 3),
                                               123456789012345678};
    // Both signs but no zero, because the loop below also divides by d itself.
    const std::vector<std::int64_t> divisors{1,
                                             -1,
                                             2,
                                             -3,
                                             7,
                                             255,
                                             1 << 20,
                                             (std::int64_t{1} << 40) + 1,
                                             Exact - 1,
                                             Exact + 1,
                                             -(Exact + 1),
                                             Big - 1,
                                             999999937};
    for (const std::int64_t n : numerators) {
        for (const std::int64_t d : divisors) {
            // Neighbours too: an estimate rounded the wrong way shows at a
            // multiple of d and just beside it.
            for (const std::int64_t m : {n, n - 1, n + 1, (n / d) * d, (n / d) * d - 1}) {
                // C++ division cuts towards zero while floorDiv rounds down, so mixed signs
                // matter. With n = 7 and d = -3, n / d is -2 and the multiple is 6: 6 must give
                // -2, 5 also -2, and 7 must give -3.
                EXPECT_EQ(floorDiv(m, d), exactFloorDiv(m, d)) << m << " / " << d;
            }
        }
    }
}

} // namespace
} // namespace kaleido::texelblend
