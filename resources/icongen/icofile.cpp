/*
 * Serialises images into the bytes of a Windows icon file. The two bitmap encoders write a header,
 * the colour rows bottom-up and then a one-bit mask, while a third function encodes as PNG. The
 * last step puts images already encoded behind a directory of their sizes and offsets.
 */
#include "icofile.h"

#include "iconpalette.h"

#include <QBuffer>
#include <QList>

#include <cstdint>

namespace icongen {
namespace {

// Low byte first whatever the machine's own order: 0x0102 in two bytes gives 02 01.
void putLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

// A 40-byte bitmap header for an icon image: the height counts the colour
// rows and the mask rows.
void putDibHeader(QByteArray& out, int w, int h, int bitsPerPixel, int pixelBytes, int colours) {
    putLe(out, 40, 4);
    putLe(out, std::uint32_t(w), 4);
    putLe(out, std::uint32_t(2 * h), 4);
    putLe(out, 1, 2);
    putLe(out, std::uint32_t(bitsPerPixel), 2);
    putLe(out, 0, 4); // uncompressed
    putLe(out, std::uint32_t(pixelBytes), 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    putLe(out, std::uint32_t(colours), 4);
    putLe(out, 0, 4);
}

// The AND mask (1 = transparent), bottom-up, rows padded to four bytes.
void putMask(QByteArray& out, const QImage& image, const auto& isTransparent) {
    const int w = image.width();
    // Whole 32-bit words: 48 pixels fill 6 bytes and take 8.
    const int maskRow = ((w + 31) / 32) * 4;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x) {
            if (isTransparent(x, y)) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
}

// Must agree with the rows putMask appends, because the header states the size before the mask is
// written.
int maskBytes(const QImage& image) {
    return ((image.width() + 31) / 32) * 4 * image.height();
}

} // namespace

QByteArray indexedIcoImage(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    // One byte per pixel, padded to four: a width of 18 gives rows of 20.
    const int pixelRow = (w + 3) / 4 * 4;
    QByteArray out;
    putDibHeader(out, w, h, 8, pixelRow * h + maskBytes(image), MaxColours);
    const QList<QRgb> table = image.colorTable();
    // The header promises MaxColours entries, so a shorter table is filled up with black.
    for (int i = 0; i < MaxColours; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < pixelRow; ++x) {
            out.append(char(x < w ? image.pixelIndex(x, y) : 0));
        }
    }
    // Index 0 is the transparent one, whatever colour the table gives it.
    putMask(out, image, [&image](int x, int y) { return image.pixelIndex(x, y) == 0; });
    return out;
}

QByteArray colourIcoImage(const QImage& argb) {
    const int w = argb.width();
    const int h = argb.height();
    QByteArray out;
    putDibHeader(out, w, h, 32, 4 * w * h + maskBytes(argb), 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = argb.pixel(x, y);
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    }
    putMask(out, argb, [&argb](int x, int y) { return qAlpha(argb.pixel(x, y)) == 0; });
    return out;
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray icoFile(const std::vector<IcoImage>& images) {
    QByteArray out;
    putLe(out, 0, 2);
    putLe(out, 1, 2); // icon
    putLe(out, std::uint32_t(images.size()), 2);
    // The data starts after the 6-byte header and 16 bytes per entry: with two images, the first
    // lies at 38.
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const IcoImage& image : images) {
        // A side of 256 does not fit the byte and becomes 0, which the format reads as 256.
        out.append(char(image.side & 0xFF));
        out.append(char(image.side & 0xFF));
        out.append(char(image.colours & 0xFF));
        out.append(char(0));
        putLe(out, 1, 2); // planes
        putLe(out, std::uint32_t(image.bitsPerPixel), 2);
        putLe(out, std::uint32_t(image.data.size()), 4);
        putLe(out, offset, 4);
        offset += std::uint32_t(image.data.size());
    }
    // The same order as the entries, since their offsets were summed in it.
    for (const IcoImage& image : images) {
        out.append(image.data);
    }
    return out;
}

} // namespace icongen
