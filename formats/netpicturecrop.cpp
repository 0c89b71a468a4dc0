/*
 * Renders the part of a picture that a face shows into an upright image covering the bounding box
 * of the face's outline. The image is not cut to the outline; that is left to the caller's clip.
 * Callers must check for a null image, the result for a missing picture, an empty or flat outline,
 * or an oversized box.
 */
#include "netpicturecrop.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace kaleido {
namespace {

// A face larger than a page at most: a bound on the pixels of a broken map.
constexpr double MaxSideMm = 400.0;

} // namespace

NetPictureCrop cropNetPicture(const NetPicturePiece& piece, const QImage& picture) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Point2& p : piece.outline) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    NetPictureCrop crop;
    if (picture.isNull() || !(maxX > minX) || !(maxY > minY) || maxX - minX > MaxSideMm ||
        maxY - minY > MaxSideMm) {
        return crop;
    }
    // Rounded up to whole pixels, so the size returned is recomputed from them: 50 mm is 590.55
    // dots, hence 591 pixels and 50.04 mm.
    const int width = static_cast<int>(std::ceil((maxX - minX) * NetPictureDotsPerMm));
    const int height = static_cast<int>(std::ceil((maxY - minY) * NetPictureDotsPerMm));
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return crop;
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto& t = piece.transform;
    // Applied left to right: picture to page millimetres, box corner to the origin, millimetres to
    // pixels.
    painter.setTransform(QTransform(t[0], t[1], t[2], t[3], t[4], t[5]) *
                         QTransform::fromTranslate(-minX, -minY) *
                         QTransform::fromScale(NetPictureDotsPerMm, NetPictureDotsPerMm));
    painter.drawImage(QPointF(0.0, 0.0), picture);
    painter.end();
    crop.image = std::move(image);
    crop.topLeft = {minX, minY};
    crop.widthMm = width / NetPictureDotsPerMm;
    crop.heightMm = height / NetPictureDotsPerMm;
    return crop;
}

} // namespace kaleido
