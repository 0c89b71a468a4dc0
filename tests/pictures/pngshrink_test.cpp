// A PNG made smaller as its rows are decoded gives the very pixels of the
// whole decode made smaller afterwards: every kind of PNG, Adam7-interlaced
// ones (which are decoded whole first) included.
#include "areashrink.h"
#include "picturefiles.h"
#include "pngreader.h"

#include <png.h>

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace kaleido {
namespace {

// Gradients are encoded by libpng into memory as several kinds of PNG, then decoded by decodePng
// at their own size and at smaller ones. Each small result must equal shrinkImage applied to the
// full-size decode, so the expected pixels are computed in the test and none are stored. The
// struct picks what writePng puts into a pixel, and decodeAt turns a wanted size into the callback
// through which decodePng asks for it.
struct PngKind {
    const char* name;
    int colourType;
    int bitDepth;
};

// `image` written by libpng itself, as `kind`, interlaced or not; the alpha
// (where the kind has it) runs across, so the white shows through unevenly.
std::vector<unsigned char> writePng(const QImage& image, PngKind kind, bool interlaced) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given above, libpng reports an error by jumping back here with a
    // nonzero value. This has to come before the first call that can fail. The empty result is
    // what the test asserts against.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng takes a plain function pointer, so the lambda cannot capture; out travels as the I/O
    // pointer and is fetched back inside.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    const auto width = static_cast<png_uint_32>(image.width());
    const auto height = static_cast<png_uint_32>(image.height());
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        // 8-bit indices can reach 255, so all 256 entries are filled. Index 100, for example, is
        // the colour 100, 155, 50.
        for (int i = 0; i < 256; ++i) {
            palette.push_back({static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                               static_cast<png_byte>(i / 2)});
        }
        // The palette must be set before png_write_info, which writes the chunks that come ahead
        // of the pixels.
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // Samples are written as whole bytes and never packed, so a kind must have 8 or 16 bits.
    const int bytesPerSample = kind.bitDepth / 8;
    // All rows are kept until the end because png_write_image takes them together; for an
    // interlaced file it goes over them once for each of Adam7's seven passes.
    std::vector<std::vector<png_byte>> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        std::vector<png_byte>& row = rows[y];
        for (png_uint_32 x = 0; x < width; ++x) {
            const QRgb c = image.pixel(static_cast<int>(x), static_cast<int>(y));
            // The alpha runs from 0 up to just under 255, as x stays below the width: at width
            // 301, column 150 gets 38250 / 301 = 127 and column 300 gets 254.
            const int alpha = static_cast<int>(255 * x / width);
            std::vector<int> samples;
            switch (kind.colourType) {
            case PNG_COLOR_TYPE_PALETTE:
                // The grey value serves as the palette index; it is 0 to 255, so it always has an
                // entry.
                samples = {qGray(c)};
                break;
            case PNG_COLOR_TYPE_GRAY:
                samples = {qGray(c)};
                break;
            case PNG_COLOR_TYPE_RGB:
                samples = {qRed(c), qGreen(c), qBlue(c)};
                break;
            // Any other colour type is taken for RGBA. A new one with a different number of
            // channels needs its own case, and the check below fails until it has one.
            default:
                samples = {qRed(c), qGreen(c), qBlue(c), alpha};
            }
            EXPECT_EQ(static_cast<int>(samples.size()), channels);
            for (const int s : samples) {
                // A 16-bit sample's low byte differs from its high one.
                row.push_back(static_cast<png_byte>(s));
                if (bytesPerSample == 2) {
                    // PNG stores the high byte first: a sample of 200, 0xC8, is followed by 0x92
                    // and so becomes 0xC892.
                    row.push_back(static_cast<png_byte>(s ^ 0x5A));
                }
            }
        }
    }
    // The pointers are collected only once every row is full, since a row that grows may move its
    // bytes.
    std::vector<png_bytep> pointers;
    for (std::vector<png_byte>& row : rows) {
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The file after its signature, made `width` x `height`.
PngPicture decodeAt(const std::vector<unsigned char>& file, int width, int height) {
    // decodePng is handed the bytes after the 8-byte signature. The callback ignores the size and
    // orientation it is told and answers with the wanted size, so passing the picture's own size
    // gives the whole decode.
    return decodePng(
        readingFrom(std::span<const unsigned char>(file).subspan(8)),
        [&](std::int32_t, std::int32_t, Orientation) {
            return PictureSize{width, height};
        },
        nullptr);
}

TEST(PngShrink, AsTheRowsComeIsAsTheWholeDecodeMadeSmaller) {
    const PngKind kinds[] = {
        {"rgb", PNG_COLOR_TYPE_RGB, 8},           {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16}, {"grey16", PNG_COLOR_TYPE_GRAY, 16},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8},
    };
    // The sizes range from one pixel for the whole picture to the loss of a single column (300 x
    // 203) or row (5 x 899). 301 x 1 shrinks in height alone, 64 to 32 divides evenly, and 301 to
    // 150 does not, so columns there share source pixels.
    const struct {
        int width, height;
        std::vector<QSize> sizes;
    } pictures[] = {
        {301, 203, {{150, 101}, {7, 5}, {300, 203}, {1, 1}, {301, 1}}},
        {64, 64, {{32, 32}, {63, 17}}},
        {5, 900, {{2, 13}, {5, 899}}}, // fewer columns than Adam7's steps
    };
    for (const PngKind& kind : kinds) {
        for (const bool interlaced : {false, true}) {
            for (const auto& p : pictures) {
                SCOPED_TRACE(testing::Message() << kind.name << (interlaced ? " interlaced " : " ")
                                                << p.width << "x" << p.height);
                const std::vector<unsigned char> bytes =
                    writePng(test::gradient(p.width, p.height), kind, interlaced);
                ASSERT_FALSE(bytes.empty());
                // One full-size decode serves as the reference for every smaller size of this
                // file.
                const PngPicture whole = decodeAt(bytes, p.width, p.height);
                ASSERT_EQ(whole.outcome, PngPicture::Outcome::Decoded) << whole.reason;
                ASSERT_EQ(whole.image.size(), QSize(p.width, p.height));
                for (const QSize& size : p.sizes) {
                    SCOPED_TRACE(testing::Message()
                                 << "to " << size.width() << "x" << size.height());
                    const PngPicture small = decodeAt(bytes, size.width(), size.height());
                    ASSERT_EQ(small.outcome, PngPicture::Outcome::Decoded);
                    // The comparison is exact, so shrinking row by row must round just as
                    // shrinking the finished image does; there is no tolerance even for the 16-bit
                    // kinds.
                    EXPECT_EQ(small.image, shrinkImage(whole.image, size.width(), size.height()));
                }
            }
        }
    }
}

} // namespace
} // namespace kaleido
