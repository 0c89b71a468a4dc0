#pragma once
// Which face shows at each pixel, for a test to tell the faces apart: every
// drawn face painted flat, in drawing order, in a colour of the test's.

#include "frame.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdint>

namespace kaleido::test {

// Paints each face of `frame` onto `image`, without outlines or smoothing,
// in the colour colourOf(i, face) gives for the face drawn i-th.
template <class ColourOf>
void paintDrawnFaces(QImage& image, const Frame& frame, ColourOf colourOf) {
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const DrawnFace& d = frame.faces[i];
        const QPoint corners[3] = {{d.corners[0].x, d.corners[0].y},
                                   {d.corners[1].x, d.corners[1].y},
                                   {d.corners[2].x, d.corners[2].y}};
        painter.setBrush(QColor(colourOf(i, d)));
        painter.drawPolygon(corners, 3);
    }
}

} // namespace kaleido::test
