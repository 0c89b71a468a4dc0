#include "texelruns.h"

#include <algorithm>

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

namespace {

// Narrows [first, last] to the steps i at which 0 <= start + i * step < end.
// `start` and `ending` are the values at the row's first and last pixels:
// most rows lie inside at both, and so all along, which spares them the
// division.
void within(std::int64_t start, std::int64_t ending, std::int64_t step, std::int64_t end,
            std::int64_t& first, std::int64_t& last) {
    const std::int64_t most = end - 1;
    if (start >= 0 && start <= most && ending >= 0 && ending <= most) {
        return;
    }
    std::int64_t low = 0;
    std::int64_t high = 0;
    if (step > 0) {
        low = -floorDiv(start, step);
        high = floorDiv(most - start, step);
    } else if (step < 0) {
        low = -floorDiv(most - start, -step);
        high = floorDiv(start, -step);
    } else {
        low = 1;
        high = 0;
    }
    first = std::max(first, low);
    last = std::min(last, high);
}

} // namespace

// `count` pixels from the texel each sample falls in; false, painting
// none, for samples far outside any picture.
bool nearestRow(const Texels& t, const Along& su, const Along& sv, std::int64_t count, QRgb* out) {
    const Wide endX = Wide{su.start} + Wide{su.step} * (count - 1);
    const Wide endY = Wide{sv.start} + Wide{sv.step} * (count - 1);
    if (!fits(endX) || !fits(endY)) {
        return false;
    }
    const std::int64_t lastX = std::int64_t{t.width - 1} << StepBits;
    const std::int64_t lastY = std::int64_t{t.height - 1} << StepBits;
    const auto clamped = [&](std::int64_t i) {
        const std::int64_t cx = std::clamp<std::int64_t>(su.start + su.step * i, 0, lastX);
        const std::int64_t cy = std::clamp<std::int64_t>(sv.start + sv.step * i, 0, lastY);
        out[i] = t.at(cx >> StepBits, cy >> StepBits) | 0xff000000u;
    };
    std::int64_t first = 0;
    std::int64_t last = count - 1;
    within(su.start, static_cast<std::int64_t>(endX), su.step, std::int64_t{t.width} << StepBits,
           first, last);
    within(sv.start, static_cast<std::int64_t>(endY), sv.step, std::int64_t{t.height} << StepBits,
           first, last);
    for (std::int64_t i = 0; i < std::min(first, count); ++i) {
        clamped(i);
    }
    if (first <= last) {
        nearestRun(t, {su.start + su.step * first, su.step}, {sv.start + sv.step * first, sv.step},
                   last - first + 1, out + first);
    }
    for (std::int64_t rest = std::max(first, last + 1); rest < count; ++rest) {
        clamped(rest);
    }
    return true;
}

// `count` pixels blended from the four texels around each sample; false,
// painting none, for samples far outside any picture.
bool smoothRow(const Texels& t, const Along& su, const Along& sv, std::int64_t count, QRgb* out) {
    // Samples less half a texel, so that texel k's centre is k << StepBits.
    const std::int64_t sx = su.start - HalfTexel;
    const std::int64_t sy = sv.start - HalfTexel;
    const Wide endX = Wide{sx} + Wide{su.step} * (count - 1);
    const Wide endY = Wide{sy} + Wide{sv.step} * (count - 1);
    if (!fits(endX) || !fits(endY)) {
        return false;
    }
    const std::int64_t lastX = std::int64_t{t.width - 1} << StepBits;
    const std::int64_t lastY = std::int64_t{t.height - 1} << StepBits;
    const auto clamped = [&](std::int64_t i) {
        const std::int64_t cx = std::clamp<std::int64_t>(sx + su.step * i, 0, lastX);
        const std::int64_t cy = std::clamp<std::int64_t>(sy + sv.step * i, 0, lastY);
        const std::int64_t column = cx >> StepBits;
        const std::int64_t row = cy >> StepBits;
        const std::int64_t right = std::min<std::int64_t>(column + 1, t.width - 1);
        const std::int64_t below = std::min<std::int64_t>(row + 1, t.height - 1);
        out[i] = bilinear(t.at(column, row), t.at(right, row), t.at(column, below),
                          t.at(right, below), fraction(cx), fraction(cy)) |
                 0xff000000u;
    };
    // The pixels whose samples lie between texel centres on both axes need
    // no clamping; only the few at the picture's rim do.
    std::int64_t first = 0;
    std::int64_t last = count - 1;
    within(sx, static_cast<std::int64_t>(endX), su.step, lastX, first, last);
    within(sy, static_cast<std::int64_t>(endY), sv.step, lastY, first, last);
    for (std::int64_t i = 0; i < std::min(first, count); ++i) {
        clamped(i);
    }
    if (first <= last) {
        smoothRun(t, {sx + su.step * first, su.step}, {sy + sv.step * first, sv.step},
                  last - first + 1, out + first);
    }
    for (std::int64_t i = std::max(first, last + 1); i < count; ++i) {
        clamped(i);
    }
    return true;
}

} // namespace kaleido::texelblend
