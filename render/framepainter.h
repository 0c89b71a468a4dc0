#pragma once
// Paints a Frame with QPainter: white background, each face filled with its
// shade of blue and outlined in navy, one pixel wide, no antialiasing.

#include "frame.h"

#include <QImage>

namespace kaleido {

// A new 32-bit image of the frame's size, white, with the frame painted on it.
// A frame of zero width or height gives a null image.
QImage paintFrame(const Frame& frame);

// Paints the faces onto `image`, which the caller has cleared.
void paintFaces(const Frame& frame, QImage& image);

QColor toQColor(std::uint32_t colour);

} // namespace kaleido
