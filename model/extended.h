#pragma once
// Extended-precision arithmetic shared by the model and the drawing pass.
//
// Every formula of the picture is evaluated with a 64-bit significand and
// rounded to double only where a value is stored. That is the x87 80-bit
// format; on a platform whose long double is anything else the pictures
// would drift in their last bits, so the build stops there instead.

#include <cfloat>
#include <cstdint>
#include <limits>

namespace kaleido {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 && LDBL_MAX_EXP == 16384,
              "long double must be the 80-bit extended format with a 64-bit significand");

// pi as the nearest 80-bit extended value.
inline constexpr Extended ExtendedPi = 3.14159265358979323851L;

// Whole degrees to radians: the product first, then the division, stored as double.
inline double degreesToRadians(std::int32_t degrees) {
    return static_cast<double>(static_cast<Extended>(degrees) * ExtendedPi / 180.0L);
}

} // namespace kaleido
