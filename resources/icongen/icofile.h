#pragma once
// The Windows icon file: a directory of images, 8-bit, 32-bit or PNG.

#include <QByteArray>
#include <QImage>

#include <vector>

namespace icongen {

struct IcoImage {
    int side;
    int colours; // 0: more than 256
    int bitsPerPixel;
    QByteArray data;
};

// One 8-bit image: colour table, pixels bottom-up, then the mask.
QByteArray indexedIcoImage(const QImage& image);

// One 32-bit image with its alpha channel, pixels bottom-up, then the mask
// for readers that ignore the alpha.
QByteArray colourIcoImage(const QImage& argb);

QByteArray pngBytes(const QImage& image);

// The directory of images, then the images in its order. A side of 256 is
// written as 0.
QByteArray icoFile(const std::vector<IcoImage>& images);

} // namespace icongen
