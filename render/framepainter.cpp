#include "framepainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <array>
#include <optional>

namespace kaleido {

QColor toQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

namespace {

// A face's piece of picture: the picture, the map onto the face's pixels and
// the part of the picture the face shows, with room for the smoothing.
struct Piece {
    const QImage* picture = nullptr;
    PictureAffine map;
    QRectF source;
};

// Texels beyond a piece's corners that the smoothing reads.
constexpr double SmoothingMargin = 2.0;

// The piece of picture a drawn face shows, if any. Faces clipped by the
// guard band (only at zooms far past any screen) stay plain: their corners
// are the clip's, not the face's.
std::optional<Piece> pieceFor(const FaceImages& images, const DrawnFace& face) {
    const std::span<const QImage> pictures = images.pictures;
    if (images.faces == nullptr || face.face < 0 || face.face >= ModelCapacity) {
        return std::nullopt;
    }
    const FacePicture& piece = images.faces->faces[static_cast<std::size_t>(face.face)];
    if (piece.picture < 0 || static_cast<std::size_t>(piece.picture) >= pictures.size()) {
        return std::nullopt;
    }
    const QImage& picture = pictures[static_cast<std::size_t>(piece.picture)];
    const std::optional<PictureAffine> map = pictureToFace(face, piece);
    if (picture.isNull() || !map) {
        return std::nullopt;
    }
    const auto& q = piece.corners;
    const double left = std::min({q[0].x, q[1].x, q[2].x}) - SmoothingMargin;
    const double top = std::min({q[0].y, q[1].y, q[2].y}) - SmoothingMargin;
    const double right = std::max({q[0].x, q[1].x, q[2].x}) + SmoothingMargin;
    const double bottom = std::max({q[0].y, q[1].y, q[2].y}) + SmoothingMargin;
    const QRectF source = QRectF(QPointF(left, top), QPointF(right, bottom))
                              .intersected(QRectF(QPointF(0, 0), QSizeF(picture.size())));
    if (source.isEmpty()) {
        return std::nullopt;
    }
    return Piece{&picture, *map, source};
}

// The shade first, for any pixel at the face's rim that the clipped picture
// leaves out; then the picture, clipped to the face; then the outline over it.
void paintPicturedFace(QPainter& painter, const QPoint* corners, const QColor& shade,
                       const Piece& piece, const QPen& outline) {
    const PictureAffine& map = piece.map;
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawPolygon(corners, 3);
    QPainterPath face;
    face.addPolygon(QPolygonF(QPolygon(QList<QPoint>(corners, corners + 3))));
    painter.setClipPath(face);
    // An outline through corner (x, y) paints the pixel whose centre is
    // (x + 0.5, y + 0.5): the picture's corners go there too.
    painter.setTransform(QTransform(map.xx, map.xy, map.yx, map.yy, map.dx + 0.5, map.dy + 0.5));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Only the face's part: the whole picture, clipped to the face, would be
    // worked through for every face.
    painter.drawImage(piece.source.topLeft(), *piece.picture, piece.source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.resetTransform();
    painter.setClipping(false);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(corners, 3);
}

} // namespace

void paintFaces(const Frame& frame, QImage& image, const FaceImages& images) {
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
            paintPicturedFace(painter, corners.data(), toQColor(fillColour(face.shade)), *piece,
                              outline);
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

QImage PicturePool::paint(const Frame& frame, const FaceImages& images) {
    if (frame.width <= 0 || frame.height <= 0) {
        return {};
    }
    const QSize size(frame.width, frame.height);
    for (std::size_t tried = 0; tried < m_images.size(); ++tried) {
        QImage& image = m_images[m_next];
        m_next = (m_next + 1) % m_images.size();
        if (image.isDetached() && image.size() == size) {
            image.fill(toQColor(BackgroundColour));
            paintFaces(frame, image, images);
            return image;
        }
    }
    // Replaces the one that was not handed out last.
    QImage& slot = m_images[m_next];
    m_next = (m_next + 1) % m_images.size();
    slot = paintFrame(frame, images);
    return slot;
}

} // namespace kaleido
