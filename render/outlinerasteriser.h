#pragma once
// The one-pixel navy outline of a face, drawn straight into 32-bit pixels
// exactly as Qt's raster engine draws a closed polygon with a solid,
// one-pixel, non-antialiased pen: the same 26.6 and 16.16 fixed-point
// stepping, the same rules at the corners. Plain C++, so the window and the
// exporter can draw their outlines without a painter call per face. The
// painter tests prove it pixel for pixel against QPainter within
// `outlineIsInProvenDomain`; anything else still goes through QPainter.

#include "frame.h"

#include <cstddef>
#include <cstdint>

namespace kaleido {

struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::ptrdiff_t pixelsPerLine = 0;
};

// Where the painter tests prove the outline identical to QPainter's: an
// unclipped triangle with three distinct corners, each on the surface.
// Corners just beside the surface and repeated corners (spikes) meet rules of
// Qt's that this rasteriser does not follow (measured: about 1 in 800 such
// triangles differs), so those faces keep going through QPainter.
bool outlineIsInProvenDomain(const DrawnFace& face, std::int32_t width, std::int32_t height);

// Draws the closed outline through `corners` in `colour` (stored as is).
void drawClosedOutline(const PixelBuffer& target, const PixelPoint* corners, int count,
                       std::uint32_t colour);

} // namespace kaleido
