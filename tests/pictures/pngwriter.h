#pragma once
// PNG files of every kind written by libpng itself: each colour type at
// each of its bit depths, interlaced or not, with a palette's or a single
// colour's transparency, a gamma chunk, and the pixels in IDAT chunks of a
// chosen size. The samples run over their whole range in a pattern that
// shows a shifted, mirrored or wrongly scaled row.

#include <QByteArray>

#include <png.h>

#include <cstdint>
#include <vector>

namespace kaleido::test {

struct PngSpec {
    int width = 16;
    int height = 16;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    bool transparency = false;    // tRNS: a palette's alphas, or one grey or colour
    bool gamma = false;           // gAMA and cHRM, which the reader leaves aside
    std::size_t idatBytes = 8192; // the largest IDAT chunk
};

inline std::uint32_t sampleAt(const PngSpec& spec, int x, int y, int channel) {
    const auto top = (std::uint32_t{1} << spec.bitDepth) - 1;
    const auto v = static_cast<std::uint32_t>(x * 2311 + y * 977 + channel * 4099) ^
                   static_cast<std::uint32_t>(x * y * 31 + channel * 7);
    return v & top;
}

inline QByteArray pngFile(const PngSpec& spec) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        },
        nullptr);
    png_set_compression_buffer_size(png, spec.idatBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
        const int entries = 1 << spec.bitDepth;
        for (int i = 0; i < entries; ++i) {
            palette.push_back({static_cast<png_byte>(i * 255 / (entries - 1)),
                               static_cast<png_byte>(255 - i * 97 % 256),
                               static_cast<png_byte>(i * 31 % 256)});
            alphas.push_back(static_cast<png_byte>(i * 53 % 256));
        }
        png_set_PLTE(png, info, palette.data(), entries);
    }
    png_color_16 key{};
    if (spec.transparency) {
        key.gray = static_cast<png_uint_16>(sampleAt(spec, 0, 0, 0));
        key.red = static_cast<png_uint_16>(sampleAt(spec, 0, 0, 0));
        key.green = static_cast<png_uint_16>(sampleAt(spec, 0, 0, 1));
        key.blue = static_cast<png_uint_16>(sampleAt(spec, 0, 0, 2));
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        } else {
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    if (spec.gamma) {
        png_set_gAMA_fixed(png, info, 100000);
        png_set_cHRM(png, info, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(spec.height),
                                            std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < spec.height; ++y) {
        std::vector<png_byte>& row = rows[static_cast<std::size_t>(y)];
        std::size_t bit = 0;
        for (int x = 0; x < spec.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const std::uint32_t s = sampleAt(spec, x, y, c);
                if (spec.bitDepth == 16) {
                    row[bit / 8] = static_cast<png_byte>(s >> 8);
                    row[bit / 8 + 1] = static_cast<png_byte>(s & 0xFF);
                } else {
                    // Packed from the high bits down, as PNG stores them.
                    const std::size_t shift = 8 - spec.bitDepth - bit % 8;
                    row[bit / 8] = static_cast<png_byte>(row[bit / 8] | (s << shift));
                }
                bit += static_cast<std::size_t>(spec.bitDepth);
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (std::vector<png_byte>& row : rows) {
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace kaleido::test
