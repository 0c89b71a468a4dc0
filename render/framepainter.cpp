#include "framepainter.h"

#include "outlinerasteriser.h"

#include <QPainter>
#include <QPen>
#include <QPoint>

#include <array>

namespace kaleido {

QColor toQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

namespace {

QPen outlinePen() {
    return QPen(toQColor(OutlineColour), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

} // namespace

void paintFacesWithQPainter(const Frame& frame, QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(outlinePen());
    std::array<QPoint, MaxFaceCorners> corners;
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const DrawnFace& face = frame.faces[i];
        for (std::int32_t k = 0; k < face.cornerCount; ++k) {
            corners[k] = QPoint(face.corners[k].x, face.corners[k].y);
        }
        painter.setBrush(toQColor(fillColour(face.shade)));
        painter.drawPolygon(corners.data(), face.cornerCount);
    }
}

// Qt fills every face; the outlines it would draw pixel by pixel, at a high
// cost per pixel, come from our own rasteriser wherever that is proven to
// give the same pixels. Both write into the image at once, so face after
// face covers the ones before exactly as with QPainter alone.
void paintFaces(const Frame& frame, QImage& image) {
    if (image.format() != QImage::Format_RGB32 || image.width() != frame.width ||
        image.height() != frame.height) {
        paintFacesWithQPainter(frame, image);
        return;
    }
    const PixelBuffer target{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                             image.height(), image.bytesPerLine() / 4};
    const std::uint32_t navy = toQColor(OutlineColour).rgb();
    const QPen pen = outlinePen();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    bool penOn = true;
    painter.setPen(pen);
    std::array<QPoint, MaxFaceCorners> corners;
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const DrawnFace& face = frame.faces[i];
        const bool ours = outlineIsInProvenDomain(face, frame.width, frame.height);
        if (ours == penOn) {
            penOn = !ours;
            painter.setPen(penOn ? pen : QPen(Qt::NoPen));
        }
        for (std::int32_t k = 0; k < face.cornerCount; ++k) {
            corners[k] = QPoint(face.corners[k].x, face.corners[k].y);
        }
        painter.setBrush(toQColor(fillColour(face.shade)));
        painter.drawPolygon(corners.data(), face.cornerCount);
        if (ours) {
            drawClosedOutline(target, face.corners.data(), face.cornerCount, navy);
        }
    }
}

QImage paintFrame(const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) {
        return {};
    }
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image; // no memory for it; painting on it would only warn
    }
    image.fill(toQColor(BackgroundColour));
    paintFaces(frame, image);
    return image;
}

QImage PicturePool::paint(const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) {
        return {};
    }
    const QSize size(frame.width, frame.height);
    for (std::size_t tried = 0; tried < m_images.size(); ++tried) {
        QImage& image = m_images[m_next];
        m_next = (m_next + 1) % m_images.size();
        if (image.isDetached() && image.size() == size) {
            image.fill(toQColor(BackgroundColour));
            paintFaces(frame, image);
            return image;
        }
    }
    // Replaces the one that was not handed out last.
    QImage& slot = m_images[m_next];
    m_next = (m_next + 1) % m_images.size();
    slot = paintFrame(frame);
    return slot;
}

} // namespace kaleido
