#include "picturefill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kaleido {
namespace {

using Wide = __int128;

// Picture coordinates are carried in 1/256 of a texel from the corners on,
// and in 1/2^40 of a texel along a row: exact at the row's first pixel, then
// stepped by a rounded step whose error stays far below the 1/256 the blend
// reads.
constexpr int CornerBits = 8;
constexpr int StepBits = 40;
constexpr int FractionShift = StepBits - 8;
constexpr std::int64_t HalfTexel = std::int64_t{1} << (StepBits - 1);
constexpr Wide StepLimit = Wide{1} << 61;
// Far past any picture, and small enough that no product below overflows.
constexpr double CornerLimit = 1 << 20;

Wide floorDiv(Wide n, Wide d) {
    Wide q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) {
        --q;
    }
    return q;
}

std::int64_t toFixed(double v) {
    return static_cast<std::int64_t>(std::llround(std::clamp(v, -CornerLimit, CornerLimit) *
                                                  (1 << CornerBits)));
}

// w(X, Y) = a * X + b * Y + c, exact.
struct Linear {
    std::int64_t a = 0;
    std::int64_t b = 0;
    Wide c = 0;
};

struct Along {
    std::int64_t start = 0; // at the row's first pixel
    std::int64_t step = 0;  // per pixel to the right
};

bool alongRow(const Linear& n, std::int64_t d, std::int64_t x, std::int64_t y, Along& out) {
    const Wide start =
        floorDiv((Wide{n.a} * x + Wide{n.b} * y + n.c) << (StepBits - CornerBits), d);
    const Wide step = floorDiv(Wide{n.a} << (StepBits - CornerBits), d);
    if (start > StepLimit || start < -StepLimit || step > StepLimit || step < -StepLimit) {
        return false; // only for corners far outside any picture
    }
    out = {static_cast<std::int64_t>(start), static_cast<std::int64_t>(step)};
    return true;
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

bool isFourBytes(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// The columns of row `y` where a * x + k >= 0 for all three edges.
bool spanOf(const std::array<Linear, 3>& edges, std::int64_t y, std::int64_t& from,
            std::int64_t& to) {
    for (const Linear& e : edges) {
        const Wide k = Wide{e.b} * y + e.c;
        if (e.a == 0) {
            if (k < 0) {
                return false;
            }
        } else if (e.a > 0) {
            from = std::max<Wide>(from, -floorDiv(k, e.a)); // x >= ceil(-k / a)
        } else {
            to = std::min<Wide>(to, floorDiv(k, -e.a));
        }
    }
    return from <= to;
}

// Narrows [first, last] to the steps i at which 0 <= start + i * step < end.
void within(std::int64_t start, std::int64_t step, std::int64_t end, std::int64_t& first,
            std::int64_t& last) {
    const Wide most = Wide{end} - 1;
    Wide low = 0;
    Wide high = 0;
    if (step > 0) {
        low = -floorDiv(start, step);
        high = floorDiv(most - start, step);
    } else if (step < 0) {
        low = -floorDiv(most - start, -Wide{step});
        high = floorDiv(start, -Wide{step});
    } else if (start >= 0 && start <= most) {
        return;
    } else {
        low = 1;
    }
    first = static_cast<std::int64_t>(std::max<Wide>(first, low));
    last = static_cast<std::int64_t>(std::min<Wide>(last, high));
}

} // namespace

void fillTriangleFromPicture(QImage& image, const std::array<PixelPoint, 3>& corners,
                             const QImage& picture, const std::array<PicturePoint, 3>& texels) {
    if (picture.isNull() || image.isNull() || !isFourBytes(picture) || !isFourBytes(image)) {
        return;
    }
    std::array<PixelPoint, 3> p = corners;
    std::array<PicturePoint, 3> t = texels;
    const auto det = [&] {
        return std::int64_t{p[1].x - p[0].x} * (p[2].y - p[0].y) -
               std::int64_t{p[2].x - p[0].x} * (p[1].y - p[0].y);
    };
    std::int64_t d = det();
    if (d == 0) {
        return;
    }
    if (d < 0) {
        std::swap(p[1], p[2]);
        std::swap(t[1], t[2]);
        d = -d;
    }
    const std::int64_t x0 = p[0].x;
    const std::int64_t y0 = p[0].y;
    // Weights of corners 1 and 2 times d; corner 0 takes the rest.
    Linear w1{p[2].y - y0, -(std::int64_t{p[2].x} - x0), 0};
    w1.c = -Wide{w1.a} * x0 - Wide{w1.b} * y0;
    Linear w2{-(std::int64_t{p[1].y} - y0), p[1].x - x0, 0};
    w2.c = -Wide{w2.a} * x0 - Wide{w2.b} * y0;
    const Linear w0{-w1.a - w2.a, -w1.b - w2.b, Wide{d} - w1.c - w2.c};
    const std::array<Linear, 3> edges{w0, w1, w2};

    // A picture coordinate times d, in 1/256 texel, as a function of (X, Y).
    const auto along = [&](double c0, double c1, double c2) {
        const std::int64_t f0 = toFixed(c0);
        const std::int64_t d1 = toFixed(c1) - f0;
        const std::int64_t d2 = toFixed(c2) - f0;
        return Linear{w1.a * d1 + w2.a * d2, w1.b * d1 + w2.b * d2,
                      Wide{f0} * d + w1.c * d1 + w2.c * d2};
    };
    const Linear u = along(t[0].x, t[1].x, t[2].x);
    const Linear v = along(t[0].y, t[1].y, t[2].y);

    const int width = picture.width();
    const int height = picture.height();
    const uchar* source = picture.constBits();
    const qsizetype sourceStride = picture.bytesPerLine();
    const auto texel = [&](std::int64_t column, std::int64_t row) {
        return reinterpret_cast<const QRgb*>(source + row * sourceStride)[column];
    };
    // Samples less half a texel, so that texel k's centre is k << StepBits.
    const std::int64_t lastX = std::int64_t{width - 1} << StepBits;
    const std::int64_t lastY = std::int64_t{height - 1} << StepBits;
    uchar* target = image.bits();
    const qsizetype targetStride = image.bytesPerLine();
    const auto top = std::max<std::int64_t>(0, std::min({p[0].y, p[1].y, p[2].y}));
    const auto bottom =
        std::min<std::int64_t>(image.height() - 1, std::max({p[0].y, p[1].y, p[2].y}));
    for (std::int64_t y = top; y <= bottom; ++y) {
        std::int64_t from = 0;
        std::int64_t to = image.width() - 1;
        Along su;
        Along sv;
        if (!spanOf(edges, y, from, to) || !alongRow(u, d, from, y, su) ||
            !alongRow(v, d, from, y, sv)) {
            continue;
        }
        auto* out = reinterpret_cast<QRgb*>(target + y * targetStride) + from;
        const std::int64_t count = to - from + 1;
        std::int64_t sx = su.start - HalfTexel;
        std::int64_t sy = sv.start - HalfTexel;
        const Wide endX = Wide{sx} + Wide{su.step} * (count - 1);
        const Wide endY = Wide{sy} + Wide{sv.step} * (count - 1);
        if (endX > StepLimit || endX < -StepLimit || endY > StepLimit || endY < -StepLimit) {
            continue;
        }
        const auto fraction = [](std::int64_t s) {
            return static_cast<std::uint32_t>((s >> FractionShift) & 0xff);
        };
        const auto clamped = [&](std::int64_t i) {
            const std::int64_t cx = std::clamp<std::int64_t>(sx + su.step * i, 0, lastX);
            const std::int64_t cy = std::clamp<std::int64_t>(sy + sv.step * i, 0, lastY);
            const std::int64_t column = cx >> StepBits;
            const std::int64_t row = cy >> StepBits;
            const std::int64_t right = std::min<std::int64_t>(column + 1, width - 1);
            const std::int64_t below = std::min<std::int64_t>(row + 1, height - 1);
            out[i] = bilinear(texel(column, row), texel(right, row), texel(column, below),
                              texel(right, below), fraction(cx), fraction(cy)) |
                     0xff000000u;
        };
        // The pixels whose samples lie between texel centres on both axes
        // need no clamping; only the few at the picture's rim do.
        std::int64_t first = 0;
        std::int64_t last = count - 1;
        within(sx, su.step, lastX, first, last);
        within(sy, sv.step, lastY, first, last);
        for (std::int64_t i = 0; i < std::min(first, count); ++i) {
            clamped(i);
        }
        std::int64_t fx = sx + su.step * std::max<std::int64_t>(first, 0);
        std::int64_t fy = sy + sv.step * std::max<std::int64_t>(first, 0);
        for (std::int64_t i = first; i <= last; ++i, fx += su.step, fy += sv.step) {
            const QRgb* upper =
                reinterpret_cast<const QRgb*>(source + (fy >> StepBits) * sourceStride) +
                (fx >> StepBits);
            const QRgb* lower =
                reinterpret_cast<const QRgb*>(reinterpret_cast<const uchar*>(upper) + sourceStride);
            out[i] = bilinear(upper[0], upper[1], lower[0], lower[1], fraction(fx), fraction(fy)) |
                     0xff000000u;
        }
        for (std::int64_t i = std::max(first, last + 1); i < count; ++i) {
            clamped(i);
        }
    }
}

} // namespace kaleido
