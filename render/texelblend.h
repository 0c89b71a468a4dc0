#pragma once
// The fixed-point arithmetic that the triangle fill and the enlargement
// share: picture coordinates in whole numbers and the four-texel blend, so
// that both paint the same bytes on every machine.

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kaleido::texelblend {

__extension__ typedef __int128 Wide;

// Picture coordinates are carried in 1/256 of a texel from the corners on,
// and in 1/2^40 of a texel along a row: exact at the row's first pixel, then
// stepped by a rounded step whose error stays far below the 1/256 the blend
// reads.
inline constexpr int CornerBits = 8;
inline constexpr int StepBits = 40;
inline constexpr int FractionShift = StepBits - 8;
inline constexpr std::int64_t HalfTexel = std::int64_t{1} << (StepBits - 1);
inline constexpr Wide StepLimit = Wide{1} << 61;
// Far past any picture, and small enough that no product below overflows.
inline constexpr double CornerLimit = 1 << 20;

// Whether a sample or a step lies where the runs' 64-bit sums hold it.
inline bool fits(Wide v) {
    return v <= StepLimit && v >= -StepLimit;
}

inline Wide floorDiv(Wide n, Wide d) {
    Wide q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) {
        --q;
    }
    return q;
}

// Rows divide several times each; a whole-number division costs many times
// a floating one. So the quotient is estimated in floating point and then
// made exact by whole-number products, which gives the same result as
// dividing. Past 2^52 the estimate may be off by more than a step or two,
// and the division serves.
inline std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const double estimate = std::floor(static_cast<double>(n) / static_cast<double>(d));
    if (!(std::abs(estimate) < 0x1p52)) {
        const std::int64_t q = n / d;
        return (n % d != 0 && n < 0) ? q - 1 : q;
    }
    auto q = static_cast<std::int64_t>(estimate);
    while (Wide{q} * d > n) {
        --q;
    }
    while (Wide{q + 1} * d <= n) {
        ++q;
    }
    return q;
}

// The 2x2 texels around a sample, blended down the columns and then across,
// each rounded to 1/256; fx and fy in 0..255.
inline std::uint32_t bilinear(std::uint32_t p00, std::uint32_t p01, std::uint32_t p10,
                              std::uint32_t p11, std::uint32_t fx, std::uint32_t fy) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto pair = [&](std::uint32_t a, std::uint32_t b) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                                    _mm_cvtsi32_si128(static_cast<int>(b))),
                                 zero);
    };
    const auto weight = [](std::uint32_t w) { return _mm_set1_epi16(static_cast<short>(w)); };
    const __m128i half = weight(128);
    __m128i column = _mm_add_epi16(_mm_mullo_epi16(pair(p00, p01), weight(256 - fy)),
                                   _mm_mullo_epi16(pair(p10, p11), weight(fy)));
    column = _mm_srli_epi16(_mm_add_epi16(column, half), 8);
    __m128i row = _mm_mullo_epi16(column, _mm_unpacklo_epi64(weight(256 - fx), weight(fx)));
    row = _mm_add_epi16(row, _mm_srli_si128(row, 8));
    row = _mm_srli_epi16(_mm_add_epi16(row, half), 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(row, row)));
#else
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto at = [shift](std::uint32_t p) { return (p >> shift) & 0xffu; };
        const std::uint32_t left = (at(p00) * (256 - fy) + at(p10) * fy + 128) >> 8;
        const std::uint32_t right = (at(p01) * (256 - fy) + at(p11) * fy + 128) >> 8;
        out |= ((left * (256 - fx) + right * fx + 128) >> 8) << shift;
    }
    return out;
#endif
}

// A sample's place between two texels, in 1/256.
inline std::uint32_t fraction(std::int64_t s) {
    return static_cast<std::uint32_t>((s >> FractionShift) & 0xff);
}

// The picture's pixels as the rows read them.
struct Texels {
    const uchar* bits;
    qsizetype stride;
    int width;
    int height;

    const QRgb& at(std::int64_t column, std::int64_t row) const {
        return reinterpret_cast<const QRgb*>(bits + row * stride)[column];
    }
};

} // namespace kaleido::texelblend
