#include "framepainter.h"

#include "fillcrew.h"
#include "picturefill.h"

#include <QPainter>
#include <QPen>
#include <QPoint>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace kaleido {

QColor toQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

namespace {

// A face's piece of picture: the picture with its coarser levels, and where
// the face's corners fall in it.
struct Piece {
    std::span<const QImage> levels;
    const FacePicture* corners = nullptr;
    FillCrew* crew = nullptr;
};

// The piece of picture a drawn face shows, if any. Faces clipped by the
// guard band (only at zooms far past any screen) stay plain: their corners
// are the clip's, not the face's.
std::optional<Piece> pieceFor(const FaceImages& images, const DrawnFace& face) {
    if (images.faces == nullptr || face.face < 0 || face.face >= ModelCapacity) {
        return std::nullopt;
    }
    const FacePicture& piece = images.faces->faces[static_cast<std::size_t>(face.face)];
    if (piece.picture < 0 || static_cast<std::size_t>(piece.picture) >= images.levels.size()) {
        return std::nullopt;
    }
    const std::span<const QImage> levels = images.levels[static_cast<std::size_t>(piece.picture)];
    if (levels.empty() || levels.front().isNull() || !pictureToFace(face, piece)) {
        return std::nullopt;
    }
    return Piece{levels, &piece, images.crew};
}

// The picture covers every pixel the face's polygon would fill; only where
// it could not be laid on whole does the shade go beneath it. Then the
// outline over it.
void paintPicturedFace(QPainter& painter, QImage& image, const DrawnFace& face,
                       const QPoint* corners, const QColor& shade, const Piece& piece,
                       const QPen& outline) {
    const std::array<PixelPoint, 3> pixels{face.corners[0], face.corners[1], face.corners[2]};
    if (!fillTriangleFromLevels(image, pixels, piece.levels, piece.corners->corners, piece.crew)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawPolygon(corners, 3);
        fillTriangleFromLevels(image, pixels, piece.levels, piece.corners->corners, piece.crew);
        painter.setPen(outline);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(corners, 3);
}

// Wakes the crew while the first faces are painted, if a later one is large
// enough to share: helpers woken only when it comes would miss most of it.
void wakeCrewFor(const Frame& frame, const FaceImages& images, const QImage& image) {
    if (images.crew == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const DrawnFace& face = frame.faces[i];
        // The size first: it is a few products, the piece a mapping.
        if (face.cornerCount == 3 &&
            sharedByCrew({face.corners[0], face.corners[1], face.corners[2]}, image, images.crew) &&
            pieceFor(images, face)) {
            images.crew->standBy();
            return;
        }
    }
}

} // namespace

void paintFaces(const Frame& frame, QImage& image, const FaceImages& given) {
    // The fill reads 32-bit pixels; pictures come so from their reader, so
    // this copy, of each picture alone, is for other callers only.
    FaceImages images = given;
    std::vector<std::vector<QImage>> converted;
    if (std::any_of(given.levels.begin(), given.levels.end(), [](const std::vector<QImage>& p) {
            return !p.empty() && !p.front().isNull() && p.front().format() != QImage::Format_RGB32;
        })) {
        for (const std::vector<QImage>& levels : given.levels) {
            if (levels.empty() || levels.front().isNull()) {
                converted.push_back(levels);
            } else {
                converted.push_back({levels.front().convertToFormat(QImage::Format_RGB32)});
            }
        }
        images.levels = converted;
    }
    wakeCrewFor(frame, images, image);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen outline(toQColor(OutlineColour), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(outline);
    std::array<QPoint, MaxFaceCorners> corners;
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const DrawnFace& face = frame.faces[i];
        for (std::int32_t k = 0; k < face.cornerCount; ++k) {
            corners[k] = QPoint(face.corners[k].x, face.corners[k].y);
        }
        if (const std::optional<Piece> piece = pieceFor(images, face)) {
            paintPicturedFace(painter, image, face, corners.data(),
                              toQColor(fillColour(face.shade)), *piece, outline);
            continue;
        }
        painter.setBrush(toQColor(fillColour(face.shade)));
        painter.drawPolygon(corners.data(), face.cornerCount);
    }
}

QImage paintFrame(const Frame& frame, const FaceImages& images) {
    if (frame.width <= 0 || frame.height <= 0) {
        return {};
    }
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return image; // no memory for it; painting on it would only warn
    }
    image.fill(toQColor(BackgroundColour));
    paintFaces(frame, image, images);
    return image;
}

QRect inkRect(const Frame& frame) {
    if (frame.drawnCount <= 0 || frame.width <= 0 || frame.height <= 0) {
        return {};
    }
    std::int32_t left = frame.faces[0].corners[0].x;
    std::int32_t right = left;
    std::int32_t top = frame.faces[0].corners[0].y;
    std::int32_t bottom = top;
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const DrawnFace& face = frame.faces[i];
        for (std::int32_t k = 0; k < face.cornerCount; ++k) {
            left = std::min(left, face.corners[k].x);
            right = std::max(right, face.corners[k].x);
            top = std::min(top, face.corners[k].y);
            bottom = std::max(bottom, face.corners[k].y);
        }
    }
    // The guard band keeps corners near the surface, so this cannot overflow.
    const QRect corners(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1));
    return corners & QRect(0, 0, frame.width, frame.height);
}

namespace {

void fillBackground(QImage& image, const QRect& area) {
    const QRgb white = toQColor(BackgroundColour).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill_n(line + area.left(), area.width(), white);
    }
}

} // namespace

QImage PicturePool::paint(const Frame& frame, const FaceImages& images) {
    if (frame.width <= 0 || frame.height <= 0) {
        return {};
    }
    const QSize size(frame.width, frame.height);
    for (std::size_t tried = 0; tried < m_slots.size(); ++tried) {
        Slot& slot = m_slots[m_next];
        m_next = (m_next + 1) % m_slots.size();
        if (slot.image.isDetached() && slot.image.size() == size) {
            fillBackground(slot.image, slot.inked);
            paintFaces(frame, slot.image, images);
            slot.inked = inkRect(frame);
            return slot.image;
        }
    }
    // Replaces the one that was not handed out last.
    Slot& slot = m_slots[m_next];
    m_next = (m_next + 1) % m_slots.size();
    slot.image = paintFrame(frame, images);
    slot.inked = inkRect(frame);
    return slot.image;
}

} // namespace kaleido
