#pragma once
// The zoom divisor Scale, in model units per pixel: "Zoom in" divides it by
// the extended value nearest 1.1, "Zoom out" multiplies it, each result
// rounded once to double. A step that would reach zero or infinity is not
// taken, so Scale stays a positive, finite number however long one clicks.

#include <cstdint>

namespace kaleido {

inline constexpr double InitialScale = 1.0;

double zoomedIn(double scale);
double zoomedOut(double scale);

// The divisor of a picture drawn at `pixelRatio` device pixels per pixel:
// it keeps the size the picture has at ratio 1. Exactly `scale` at ratio 1.
double scaleAtPixelRatio(double scale, double pixelRatio);

// Scale after `clicks` clicks from 1.0: "Zoom in" for a positive count,
// "Zoom out" for a negative one.
double scaleAfterClicks(std::int32_t clicks);

} // namespace kaleido
