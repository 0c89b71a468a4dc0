#include "texelruns.h"

namespace kaleido::texelblend {
namespace {

// Pixels ahead of the one painted whose texel is fetched meanwhile, in
// pictures of more than so many bytes.
constexpr std::int64_t PrefetchDistance = 32;
constexpr qsizetype PrefetchFrom = qsizetype{8} << 20;

// Four pixels a turn, each from its own sample: the same sums as one at a
// time, with a quarter of the loop's bookkeeping.
void nearestInFours(const Texels& t, std::int64_t x, std::int64_t y, std::int64_t stepX,
                    std::int64_t stepY, std::int64_t count, QRgb* out) {
    const auto texel = [&](std::int64_t atX, std::int64_t atY) {
        return t.at(atX >> StepBits, atY >> StepBits) | 0xff000000u;
    };
    std::int64_t i = 0;
    for (; i + 4 <= count; i += 4, x += 4 * stepX, y += 4 * stepY) {
        out[i] = texel(x, y);
        out[i + 1] = texel(x + stepX, y + stepY);
        out[i + 2] = texel(x + 2 * stepX, y + 2 * stepY);
        out[i + 3] = texel(x + 3 * stepX, y + 3 * stepY);
    }
    for (; i < count; ++i, x += stepX, y += stepY) {
        out[i] = texel(x, y);
    }
}

} // namespace

void nearestRun(const Texels& t, const Along& su, const Along& sv, std::int64_t count, QRgb* out) {
    std::int64_t x = su.start;
    std::int64_t y = sv.start;
    std::int64_t i = 0;
    // A walk across a picture larger than the cache reads a new line of it
    // for nearly every pixel, where the hardware does not look ahead: ask
    // for each texel some pixels before it is read. A smaller one stays in
    // the cache from frame to frame, and asking would only cost time.
    if (t.stride * t.height > PrefetchFrom) {
        std::int64_t aheadX = x + su.step * PrefetchDistance;
        std::int64_t aheadY = y + sv.step * PrefetchDistance;
        for (; i < count - PrefetchDistance;
             ++i, x += su.step, y += sv.step, aheadX += su.step, aheadY += sv.step) {
            __builtin_prefetch(&t.at(aheadX >> StepBits, aheadY >> StepBits));
            out[i] = t.at(x >> StepBits, y >> StepBits) | 0xff000000u;
        }
    }
    nearestInFours(t, x, y, su.step, sv.step, count - i, out + i);
}

void smoothRun(const Texels& t, const Along& sx, const Along& sy, std::int64_t count, QRgb* out) {
    std::int64_t x = sx.start;
    std::int64_t y = sy.start;
    for (std::int64_t i = 0; i < count; ++i, x += sx.step, y += sy.step) {
        const QRgb* upper =
            &reinterpret_cast<const QRgb*>(t.bits + (y >> StepBits) * t.stride)[x >> StepBits];
        const QRgb* lower =
            reinterpret_cast<const QRgb*>(reinterpret_cast<const uchar*>(upper) + t.stride);
        out[i] = bilinear(upper[0], upper[1], lower[0], lower[1], fraction(x), fraction(y)) |
                 0xff000000u;
    }
}

} // namespace kaleido::texelblend
