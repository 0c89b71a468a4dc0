/*
 * Works out how large a box the ring's outline asks of a picture, and how far a picture may shrink
 * and still cover such a box. An empty box passes from the one to the other as the wish for the
 * picture's own size.
 */
#include "picturebox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kaleido {

PictureSize coveringSize(std::int32_t width, std::int32_t height, PictureBox box) {
    const PictureSize own{width, height};
    if (box.width <= 0 || box.height <= 0 || width <= 0 || height <= 0) {
        return own;
    }
    // The axis that needs more of the picture sets the factor.
    const double factor =
        std::max(static_cast<double>(box.width) / width, static_cast<double>(box.height) / height);
    if (factor >= 1.0) {
        return own;
    }
    const auto side = [factor](std::int32_t length) {
        // The 1e-9 keeps a product that rounding left just over a whole number from gaining a
        // pixel. A 4000 x 3000 picture for a 1000 x 500 box has factor 0.25 and becomes 1000 x
        // 750.
        return std::clamp(static_cast<std::int32_t>(std::ceil(length * factor - 1e-9)), 1, length);
    };
    return {side(width), side(height)};
}

PictureBox pictureBoxAt(const RingPose& pose, double pixelsPerUnit) {
    // Written as a negation so that NaN fails it too.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit) || !pose.projected) {
        return {};
    }
    const auto side = [&](long double extent) {
        const long double pixels = std::ceil(extent * pixelsPerUnit * PictureBoxMargin);
        return static_cast<std::int32_t>(
            std::clamp<long double>(pixels, 1, std::numeric_limits<std::int32_t>::max()));
    };
    return {side(pose.right - pose.left), side(pose.bottom - pose.top)};
}

} // namespace kaleido
