#pragma once
// Picture files made in the test: smooth gradients that show a shift, a
// turn or a mirror, written as PNG through the toolkit and as JPEG through
// libjpeg (with an EXIF orientation if asked), and the bare beginnings of
// files that claim any size.

#include "pngbytes.h"

#include <QByteArray>
#include <QImage>

#include <zlib.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kaleido::test {

// Red across, green down, blue both ways, each from 0 to 1 over the picture;
// `flip` runs blue the other way, to tell two pictures apart.
inline QRgb gradientAt(double x, double y, int width, int height, bool flip = false) {
    const auto channel = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    const double u = x / width;
    const double v = y / height;
    return qRgb(channel(u), channel(v), channel(flip ? 1 - (u + v) / 2 : (u + v) / 2));
}

inline QImage gradient(int width, int height, bool flip = false) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, gradientAt(x + 0.5, y + 0.5, width, height, flip));
        }
    }
    return image;
}

inline int largestChannelGap(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

inline void appendBigEndian(QByteArray& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

inline void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    QByteArray body(type, 4);
    body += data;
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out += body;
    appendBigEndian(
        out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                              static_cast<uInt>(body.size()))));
}

// A PNG's signature, its header chunk claiming width x height 8-bit RGB
// pixels (Adam7-interlaced if asked), and its end, each chunk with a right
// checksum: no pixels at all.
inline QByteArray pngHeaderOnly(std::uint32_t width, std::uint32_t height,
                                bool interlaced = false) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += QByteArray("\x08\x02\x00\x00", 4);
    header += interlaced ? '\x01' : '\x00';
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IEND", {});
    return out;
}

// A TIFF block as EXIF holds it, with only the orientation tag in its
// first directory, in either byte order.
inline QByteArray exifOrientationBlock(int value, bool bigEndian) {
    QByteArray out;
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            out += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    out += bigEndian ? "MM" : "II";
    put(42, 2);
    put(8, 4);      // the first directory follows
    put(1, 2);      // one entry
    put(0x0112, 2); // orientation
    put(3, 2);      // SHORT
    put(1, 4);
    put(static_cast<std::uint32_t>(value), 2);
    put(0, 2);
    put(0, 4); // no next directory
    return out;
}

// The PNG with one more chunk right after its header.
inline QByteArray withChunkAfterHeader(const QByteArray& png, const char* type,
                                       const QByteArray& data) {
    constexpr qsizetype AfterHeader = 8 + 12 + 13;
    QByteArray chunk;
    appendChunk(chunk, type, data);
    return png.left(AfterHeader) + chunk + png.mid(AfterHeader);
}

// `image` through libjpeg as grey, colour or CMYK; CMYK as Adobe writes it,
// inverted, so that 255 is no ink.
// `app1`, when given, goes into an APP1 segment (EXIF's); a progressive
// file has every component at full size, in ten scans.
inline QByteArray jpegBytes(const QImage& image, int quality, J_COLOR_SPACE space = JCS_RGB,
                            const QByteArray& app1 = {}, bool progressive = false) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) {
        for (int c = 0; c < info.num_components; ++c) {
            info.comp_info[c].h_samp_factor = 1;
            info.comp_info[c].v_samp_factor = 1;
        }
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    if (!app1.isEmpty()) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.constData()),
                          static_cast<unsigned>(app1.size()));
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            unsigned char* p = row.data() + static_cast<std::size_t>(x) * info.input_components;
            if (space == JCS_GRAYSCALE) {
                p[0] = static_cast<unsigned char>(qGreen(c));
            } else if (space == JCS_CMYK) {
                // No black ink: the colour is all in C, M and Y.
                p[0] = static_cast<unsigned char>(qRed(c));
                p[1] = static_cast<unsigned char>(qGreen(c));
                p[2] = static_cast<unsigned char>(qBlue(c));
                p[3] = 255;
            } else {
                p[0] = static_cast<unsigned char>(qRed(c));
                p[1] = static_cast<unsigned char>(qGreen(c));
                p[2] = static_cast<unsigned char>(qBlue(c));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

// The JPEG with the size in its frame header (baseline or progressive)
// changed, nothing else.
inline QByteArray withJpegSize(QByteArray jpeg, std::uint16_t width, std::uint16_t height) {
    qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0) {
        frame = jpeg.indexOf(QByteArray("\xFF\xC2", 2));
    }
    if (frame >= 0) {
        jpeg[frame + 5] = static_cast<char>(height >> 8);
        jpeg[frame + 6] = static_cast<char>(height & 0xFF);
        jpeg[frame + 7] = static_cast<char>(width >> 8);
        jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    }
    return jpeg;
}

// A progressive JPEG that claims 16384x16384 and ends a few bytes into its
// first scan: a decoder that trusts the header holds 1.5 GiB for it.
inline QByteArray progressiveJpegBomb() {
    const QByteArray small = jpegBytes(gradient(64, 64), 90, JCS_RGB, {}, true);
    const QByteArray claimed = withJpegSize(small, 16384, 16384);
    return claimed.left(claimed.indexOf(QByteArray("\xFF\xDA", 2)) + 20);
}

} // namespace kaleido::test
