/*
 * Each click computes in extended precision, rounds to double and keeps the old scale if the new
 * one is unusable. A click count is replayed step by step, so it ends on the same double as those
 * clicks made singly.
 */
#include "zoom.h"

#include "extended.h"

#include <cmath>

namespace kaleido {
namespace {

constexpr Extended ZoomFactor = 1.1L;

double keepUsable(double next, double previous) {
    return (next > 0.0 && std::isfinite(next)) ? next : previous;
}

} // namespace

double zoomedIn(double scale) {
    return keepUsable(static_cast<double>(scale / ZoomFactor), scale);
}

double zoomedOut(double scale) {
    return keepUsable(static_cast<double>(scale * ZoomFactor), scale);
}

double scaleAtPixelRatio(double scale, double pixelRatio) {
    return scale / pixelRatio;
}

double scaleAfterClicks(std::int32_t clicks) {
    double scale = InitialScale;
    const bool in = clicks > 0;
    // Widened before the sign changes, since the lowest 32-bit count has no positive 32-bit
    // counterpart.
    const std::int64_t steps = in ? std::int64_t{clicks} : -std::int64_t{clicks};
    for (std::int64_t i = 0; i < steps; ++i) {
        const double next = in ? zoomedIn(scale) : zoomedOut(scale);
        if (next == scale) {
            break; // at the limit: further clicks change nothing
        }
        scale = next;
    }
    return scale;
}

} // namespace kaleido
