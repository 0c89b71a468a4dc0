#pragma once
// Clipping of faces whose corners lie far outside the surface (extreme zoom
// or edge length). The clip runs in extended precision against a band around
// the surface, so the part that is visible is the true picture while every
// corner handed to the painter stays small.

#include "frame.h"

#include <array>
#include <cstdint>

namespace kaleido {

struct ExactPoint {
    long double x;
    long double y;
};

// Clips the triangle to [-margin, width + margin] x [-margin, height + margin]
// and rounds the corners. Returns the number of corners written (0 when
// nothing of the triangle lies inside the band).
int clipToGuardBand(const std::array<ExactPoint, 3>& triangle, std::int32_t width,
                    std::int32_t height, std::int32_t margin,
                    std::array<PixelPoint, MaxFaceCorners>& corners);

} // namespace kaleido
