#include "paintedpictures.h"

#include "picturefill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kaleido {
namespace {

// Old pixel i spans [i * to, (i + 1) * to) and new pixel x spans
// [x * from, (x + 1) * from) on one integer scale, so every share is whole
// and a new pixel's shares add up to `from`.
struct Shares {
    std::vector<std::int32_t> first; // by old pixel: the new pixel it starts in
    std::vector<std::int64_t> share; // how much of it lies there; the rest in the next
};

Shares sharesFor(int from, int to) {
    Shares s;
    s.first.resize(static_cast<std::size_t>(from));
    s.share.resize(static_cast<std::size_t>(from));
    for (int i = 0; i < from; ++i) {
        const std::int64_t start = std::int64_t{i} * to;
        const auto x = static_cast<std::int32_t>(start / from);
        s.first[static_cast<std::size_t>(i)] = x;
        s.share[static_cast<std::size_t>(i)] =
            std::min(start + to, std::int64_t{x + 1} * from) - start;
    }
    return s;
}

constexpr int Channels = 3;
// A picture shown larger than it is is enlarged once, smoothly, so that a
// frame only takes the nearest of its pixels; up to this many pixels, past
// which the painter blends instead. Below this factor the picture serves as
// it is.
constexpr double EnlargedPixels = 1 << 23;
constexpr double EnlargeFrom = 1.1;

int channel(QRgb c, int k) {
    return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c);
}

} // namespace

QImage averagedDown(const QImage& image, int width, int height) {
    const int fromWidth = image.width();
    const int fromHeight = image.height();
    if (image.isNull() || width < 1 || height < 1 || width > fromWidth || height > fromHeight) {
        return {};
    }
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    QImage out(width, height, QImage::Format_RGB32);
    if (source.isNull() || out.isNull()) {
        return {};
    }
    const Shares across = sharesFor(fromWidth, width);
    const Shares down = sharesFor(fromHeight, height);
    // One old row summed across into `row`, then down into the new row it
    // starts in and the next; a new row is done once no old row is left for
    // it. A channel's sum stays below 255 * fromWidth * fromHeight.
    const std::size_t rowLength = static_cast<std::size_t>(width) * Channels;
    std::vector<std::uint64_t> row(rowLength + Channels);
    std::vector<std::uint64_t> sums(2 * rowLength, 0); // the new row begun and the next
    const std::uint64_t whole = std::uint64_t(fromWidth) * std::uint64_t(fromHeight);
    int done = 0;
    const auto finishRow = [&] {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(done));
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const auto mean = [&](std::size_t k) {
                return static_cast<int>((sums[x * Channels + k] + whole / 2) / whole);
            };
            line[x] = qRgb(mean(0), mean(1), mean(2));
        }
        std::copy(sums.begin() + static_cast<std::ptrdiff_t>(rowLength), sums.end(), sums.begin());
        std::fill(sums.begin() + static_cast<std::ptrdiff_t>(rowLength), sums.end(), 0);
        ++done;
    };
    for (int y = 0; y < fromHeight; ++y) {
        const int r = down.first[static_cast<std::size_t>(y)];
        while (done < r) {
            finishRow();
        }
        std::fill(row.begin(), row.end(), 0);
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int i = 0; i < fromWidth; ++i) {
            const auto x = static_cast<std::size_t>(across.first[static_cast<std::size_t>(i)]);
            const auto first =
                static_cast<std::uint64_t>(across.share[static_cast<std::size_t>(i)]);
            const std::uint64_t rest = static_cast<std::uint64_t>(width) - first;
            for (int k = 0; k < Channels; ++k) {
                const auto v = static_cast<std::uint64_t>(channel(line[i], k));
                row[x * Channels + k] += v * first;
                row[(x + 1) * Channels + k] += v * rest;
            }
        }
        const auto first = static_cast<std::uint64_t>(down.share[static_cast<std::size_t>(y)]);
        const std::uint64_t rest = static_cast<std::uint64_t>(height) - first;
        for (std::size_t j = 0; j < rowLength; ++j) {
            sums[j] += row[j] * first;
            sums[rowLength + j] += row[j] * rest;
        }
    }
    while (done < height) {
        finishRow();
    }
    return out;
}

PaintedPictures paintedPictures(std::span<const QImage> images, const FacePictures& faces,
                                double pixelsPerUnit) {
    PaintedPictures painted;
    painted.faces = faces;
    std::vector<double> scaleX(images.size(), 1.0);
    std::vector<double> scaleY(images.size(), 1.0);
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
        if (image.isNull() || !(factor > 0.0) || (factor >= 1.0 && factor < EnlargeFrom)) {
            painted.images.push_back(image);
            continue;
        }
        QImage made = factor < 1.0 ? averagedDown(image, std::min(width, image.width()),
                                                  std::min(height, image.height()))
                                   : enlargedPicture(image, width, height);
        if (made.isNull()) {
            painted.images.push_back(image); // no memory to spare: the original serves
            continue;
        }
        scaleX[p] = static_cast<double>(made.width()) / image.width();
        scaleY[p] = static_cast<double>(made.height()) / image.height();
        painted.images.push_back(std::move(made));
    }
    for (FacePicture& face : painted.faces.faces) {
        if (face.picture < 0 || static_cast<std::size_t>(face.picture) >= images.size()) {
            continue;
        }
        const auto p = static_cast<std::size_t>(face.picture);
        for (PicturePoint& corner : face.corners) {
            corner = {corner.x * scaleX[p], corner.y * scaleY[p]};
        }
    }
    for (std::size_t p = 0; p < images.size() && p < painted.faces.texelsPerUnit.size(); ++p) {
        painted.faces.texelsPerUnit[p] *= scaleX[p];
    }
    return painted;
}

} // namespace kaleido
