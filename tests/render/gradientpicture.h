#pragma once
// A test picture that shows a shift, a turn or a mirror, and how far two
// colours lie apart.

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kaleido {

// Smooth, and different along each axis and in each direction, so that a
// shift, a turn or a mirror shows.
inline QRgb gradientAt(double x, double y, int width, int height) {
    const auto channel = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return qRgb(channel(x / width), channel(y / height),
                channel(0.25 + 0.5 * x / width * y / height));
}

inline QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, gradientAt(x + 0.5, y + 0.5, width, height));
        }
    }
    return image;
}

inline int largestChannelGap(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace kaleido
