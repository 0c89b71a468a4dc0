#include "paintedpictures.h"

#include "areashrink.h"
#include "picturefill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kaleido {
namespace {

// A picture shown larger than it is is enlarged once, smoothly, so that a
// frame only takes the nearest of its pixels; up to this many pixels, past
// which the painter blends instead. Below this factor the picture serves as
// it is.
constexpr double EnlargedPixels = 1 << 23;
constexpr double EnlargeFrom = 1.1;

} // namespace

QImage averagedDown(const QImage& image, int width, int height) {
    return shrinkImage(image, width, height);
}

std::vector<QImage> halvedLevels(const QImage& image) {
    std::vector<QImage> levels{image};
    while (!levels.back().isNull() && (levels.back().width() > 1 || levels.back().height() > 1)) {
        const QImage& finer = levels.back();
        QImage coarser = averagedDown(finer, (finer.width() + 1) / 2, (finer.height() + 1) / 2);
        if (coarser.isNull()) {
            break;
        }
        levels.push_back(std::move(coarser));
    }
    if (levels.back().isNull()) {
        levels.clear();
    }
    return levels;
}

PaintedPictures paintedPictures(std::span<const QImage> images, const FacePictures& faces,
                                double pixelsPerUnit) {
    PaintedPictures made;
    for (std::size_t p = 0; p < images.size(); ++p) {
        const QImage& image = images[p];
        const double texels = p < faces.texelsPerUnit.size() ? faces.texelsPerUnit[p] : 0.0;
        // A view without a scale yet (a window not shown) takes them as they are.
        double factor = texels > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit / texels : 1.0;
        if (factor > 1.0) {
            // Within the budget, and never smaller than the picture.
            const double pixels = static_cast<double>(image.width()) * image.height();
            factor = std::max(1.0, std::min(factor, std::sqrt(EnlargedPixels / pixels)));
        }
        // Up to cover the view, but down only as far as the budget allows.
        const auto side = [factor](int length) {
            const double scaled = length * factor;
            return std::max(
                1, static_cast<int>(factor < 1.0 ? std::ceil(scaled) : std::floor(scaled)));
        };
        const int width = side(image.width());
        const int height = side(image.height());
        QImage texture;
        if (!image.isNull() && factor > 0.0 && (factor < 1.0 || factor >= EnlargeFrom)) {
            texture = factor < 1.0 ? averagedDown(image, std::min(width, image.width()),
                                                  std::min(height, image.height()))
                                   : enlargedPicture(image, width, height);
        }
        // No memory to spare, or no change: the original serves.
        made.images.push_back(texture.isNull() ? image : std::move(texture));
    }
    return recorneredPictures(images, made, faces);
}

PaintedPictures recorneredPictures(std::span<const QImage> images, const PaintedPictures& painted,
                                   const FacePictures& faces) {
    PaintedPictures moved{painted.images, faces, painted.levels};
    if (moved.levels.size() != moved.images.size()) {
        moved.levels.clear();
        for (const QImage& texture : moved.images) {
            moved.levels.push_back(texture.isNull() ? std::vector<QImage>{}
                                                    : halvedLevels(texture));
        }
    }
    const auto scaleOf = [&](std::size_t p, bool across) {
        if (p >= images.size() || p >= painted.images.size() || images[p].isNull()) {
            return 1.0;
        }
        return across ? static_cast<double>(painted.images[p].width()) / images[p].width()
                      : static_cast<double>(painted.images[p].height()) / images[p].height();
    };
    for (FacePicture& face : moved.faces.faces) {
        if (face.picture < 0) {
            continue;
        }
        const auto p = static_cast<std::size_t>(face.picture);
        for (PicturePoint& corner : face.corners) {
            corner = {corner.x * scaleOf(p, true), corner.y * scaleOf(p, false)};
        }
    }
    for (std::size_t p = 0; p < moved.faces.texelsPerUnit.size(); ++p) {
        moved.faces.texelsPerUnit[p] *= scaleOf(p, true);
    }
    return moved;
}

} // namespace kaleido
