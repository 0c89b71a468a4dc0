#include "picturebox.h"

#include "drawingpass.h"
#include "extended.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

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
        return std::clamp(static_cast<std::int32_t>(std::ceil(length * factor - 1e-9)), 1, length);
    };
    return {side(width), side(height)};
}

PictureBox pictureBoxAt(std::int32_t count, std::int32_t edgeLength, std::int32_t elevationDegrees,
                        RingModel ring, std::int32_t turnDegrees, double pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        return {};
    }
    const auto model = std::make_unique<KaleidoModel>();
    if (!buildRing(*model, {ring, count, edgeLength, turnDegrees}) || model->VertexCount <= 0) {
        return {};
    }
    // As the placement sees the ring: tilted, projected at scale 1.
    TiltModel(*model, degreesToRadians(elevationDegrees));
    const auto points = std::make_unique<ScreenPoints>();
    projectVertices(*model, {elevationDegrees, 1.0, 0, 0}, *points);
    long double left = (*points)[0].x;
    long double right = left;
    long double top = (*points)[0].y;
    long double bottom = top;
    for (std::int32_t i = 1; i < model->VertexCount; ++i) {
        left = std::min(left, (*points)[i].x);
        right = std::max(right, (*points)[i].x);
        top = std::min(top, (*points)[i].y);
        bottom = std::max(bottom, (*points)[i].y);
    }
    const auto side = [&](long double extent) {
        const long double pixels = std::ceil(extent * pixelsPerUnit * PictureBoxMargin);
        return static_cast<std::int32_t>(
            std::clamp<long double>(pixels, 1, std::numeric_limits<std::int32_t>::max()));
    };
    return {side(right - left), side(bottom - top)};
}

} // namespace kaleido
