#include "paintedpictures.h"

#include "areashrink.h"
#include "picturefill.h"

#include <algorithm>
#include <array>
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

namespace {

// Two pixels' red and blue, or their alpha and green, side by side in one
// word, with room for the sum of four.
constexpr std::uint32_t EvenBytes = 0x00ff00ffu;

QImage halved(const QImage& image) {
    QImage out((image.width() + 1) / 2, (image.height() + 1) / 2, QImage::Format_RGB32);
    if (out.isNull()) {
        return out;
    }
    const int lastX = image.width() - 1;
    const int lastY = image.height() - 1;
    for (int y = 0; y < out.height(); ++y) {
        const auto* upper = reinterpret_cast<const QRgb*>(image.constScanLine(2 * y));
        const auto* lower =
            reinterpret_cast<const QRgb*>(image.constScanLine(std::min(2 * y + 1, lastY)));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int left = 2 * x;
            const int right = std::min(left + 1, lastX);
            const std::array<QRgb, 4> four{upper[left], upper[right], lower[left], lower[right]};
            std::uint32_t redBlue = 0x00020002u; // half of four, to round
            std::uint32_t green = 0x00020002u;
            for (const QRgb p : four) {
                redBlue += p & EvenBytes;
                green += (p >> 8) & EvenBytes;
            }
            line[x] =
                0xff000000u | ((redBlue >> 2) & EvenBytes) | (((green >> 2) & EvenBytes) << 8);
        }
    }
    return out;
}

} // namespace

std::vector<QImage> halvedLevels(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    std::vector<QImage> levels{image};
    QImage finer = image.format() == QImage::Format_RGB32
                       ? image
                       : image.convertToFormat(QImage::Format_RGB32);
    while (!finer.isNull() && (finer.width() > 1 || finer.height() > 1)) {
        finer = halved(finer);
        if (finer.isNull()) {
            break; // no memory for more: the levels so far serve
        }
        levels.push_back(finer);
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
        made.levels.push_back(halvedLevels(texture.isNull() ? image : texture));
    }
    return recorneredPictures(images, made, faces);
}

PaintedPictures recorneredPictures(std::span<const QImage> images, const PaintedPictures& painted,
                                   const FacePictures& faces) {
    PaintedPictures moved{painted.levels, faces};
    const auto scaleOf = [&](std::size_t p, bool across) {
        if (p >= images.size() || p >= painted.levels.size() || painted.levels[p].empty() ||
            images[p].isNull()) {
            return 1.0;
        }
        const QImage& texture = painted.levels[p].front();
        return across ? static_cast<double>(texture.width()) / images[p].width()
                      : static_cast<double>(texture.height()) / images[p].height();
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
