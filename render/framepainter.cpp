#include "framepainter.h"

#include <QPainter>
#include <QPen>
#include <QPoint>

#include <array>

namespace kaleido {

QColor toQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

void paintFaces(const Frame& frame, QImage& image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(toQColor(OutlineColour), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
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
