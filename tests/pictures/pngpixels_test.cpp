// The pixels every kind of PNG gives, at its own size and made smaller as
// it is read, pinned down as checksums taken from the reader that held the
// file whole: a reader that streams the file must give the very same bytes.
#include "picturefolder.h"
#include "pictureload.h"
#include "pngwriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kaleido {
namespace {

using test::PngSpec;

// FNV-1a over the rows' red, green and blue.
std::uint64_t checksum(const QImage& image) {
    // The sum starts at the 64-bit FNV offset basis, which is also the result for an empty image.
    // The size is not mixed in, so the same bytes in another shape give the same sum; the test
    // checks the size apart.
    std::uint64_t sum = 14695981039346656037ull;
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs a 32-bit format. Going pixel by pixel within the width keeps any padding
        // at the end of a row, and the unused top byte of each pixel, out of the sum.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            for (const int v : {qRed(row[x]), qGreen(row[x]), qBlue(row[x])}) {
                // Each value is 0 to 255 and so counts as one byte. The product wraps modulo 2^64,
                // as unsigned arithmetic does and FNV expects. The order of red, green and blue
                // matters to the result.
                sum = (sum ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
            }
        }
    }
    return sum;
}

// The default 37 x 23 is no multiple of 8 either way. A row of 1-bit samples takes 5 bytes with 3
// bits over, one of 4-bit samples 19 bytes with 4 bits over, and Adam7's 8 x 8 pattern is cut off
// at the right and at the bottom.
PngSpec spec(int colourType, int bitDepth, int width = 37, int height = 23) {
    PngSpec s;
    s.colourType = colourType;
    s.bitDepth = bitDepth;
    s.width = width;
    s.height = height;
    return s;
}

// This and the modifiers below take the spec by value and return the changed copy, so they can be
// nested in any order within a table row.
PngSpec interlaced(PngSpec s) {
    s.interlaced = true;
    return s;
}

PngSpec transparent(PngSpec s) {
    // The table sets this for grey, RGB and palette only: PNG does not allow a tRNS chunk in a
    // file whose colour type already has alpha.
    s.transparency = true;
    return s;
}

PngSpec withGamma(PngSpec s) {
    // The rows with gamma carry the same sums as those without it, so the gamma must leave the
    // pixels unchanged.
    s.gamma = true;
    return s;
}

PngSpec oneIdat(PngSpec s) {
    // 8 MiB is well above the largest picture here: 480 rows of 640 * 8 + 1 bytes, the one being
    // the filter byte, are 2,458,080 bytes before compression.
    s.idatBytes = std::size_t{8} << 20;
    return s;
}

class PngPixels : public test::PictureFolder {};

TEST_F(PngPixels, EveryKindGivesTheBytesItGaveBefore) {
    constexpr int Grey = PNG_COLOR_TYPE_GRAY;
    constexpr int GreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
    constexpr int Rgb = PNG_COLOR_TYPE_RGB;
    constexpr int Rgba = PNG_COLOR_TYPE_RGB_ALPHA;
    constexpr int Palette = PNG_COLOR_TYPE_PALETTE;
    struct Case {
        const char* name;
        PngSpec spec;
        PictureBox box;
        int width; // of the result
        int height;
        std::uint64_t sum;
    };
    // An empty box asks for the picture's own size.
    const PictureBox own{};
    // The result keeps the aspect and covers the box, with the other side rounded up: 37 x 23 is
    // scaled by 7 / 23, as that is more than 11 / 37, and 11.3 columns become 12. Likewise 640 x
    // 480 for 99 x 70 gives 99 x 74.25, so 75 rows.
    const PictureBox small{11, 7};
    // Where an interlaced row has a plain twin of the same kind and box, both hold the same sum,
    // since the order in which pixels are stored must not change them. A sum that changes in one
    // has to change in its twin.
    const std::vector<Case> table{
        {"grey 1", spec(Grey, 1), own, 37, 23, 0x1ca7f00889b59d4e},
        {"grey 2", spec(Grey, 2), own, 37, 23, 0x1c0ee9af17395c3e},
        {"grey 4", spec(Grey, 4), own, 37, 23, 0xb107aa9fdae286d6},
        {"grey 8", spec(Grey, 8), own, 37, 23, 0xa978d4ea5e3b8f06},
        {"grey 16", spec(Grey, 16), own, 37, 23, 0x2e47f2b402dbfae3},
        {"grey 16 smaller", spec(Grey, 16), small, 12, 7, 0xce7b1d28a8ad4720},
        {"grey 1 keyed", transparent(spec(Grey, 1)), own, 37, 23, 0xb5e8b505daa45036},
        {"grey 8 keyed", transparent(spec(Grey, 8)), own, 37, 23, 0xc4f1450426635a9e},
        {"grey 16 keyed", transparent(spec(Grey, 16)), own, 37, 23, 0x6024ff40679163e0},
        {"grey-alpha 8", spec(GreyAlpha, 8), own, 37, 23, 0xfc63fd4ad3d26a24},
        {"grey-alpha 16", spec(GreyAlpha, 16), own, 37, 23, 0xf08bee11be34c302},
        {"rgb 8", spec(Rgb, 8), own, 37, 23, 0x5508443f76bb14c0},
        {"rgb 8 smaller", spec(Rgb, 8), small, 12, 7, 0xd441a3b589013ba5},
        {"rgb 16", spec(Rgb, 16), own, 37, 23, 0x9e2c533b138bbc42},
        {"rgb 8 keyed", transparent(spec(Rgb, 8)), own, 37, 23, 0x7a775c9c911f3350},
        {"rgb 16 keyed", transparent(spec(Rgb, 16)), own, 37, 23, 0xe5ed16a2be4da89d},
        {"rgba 8", spec(Rgba, 8), own, 37, 23, 0x7647728da923e1e3},
        {"rgba 16", spec(Rgba, 16), own, 37, 23, 0x79f453434eb636c5},
        {"rgba 16 smaller", spec(Rgba, 16), small, 12, 7, 0x42d09a2a9ea31440},
        {"palette 1", spec(Palette, 1), own, 37, 23, 0xa2cf1699e87841c5},
        {"palette 2", spec(Palette, 2), own, 37, 23, 0xb8803ff11c3324d9},
        {"palette 4", spec(Palette, 4), own, 37, 23, 0x7db7a903b0f22c09},
        {"palette 8", spec(Palette, 8), own, 37, 23, 0xe5abd33fe9cb5339},
        {"palette 2 with alphas", transparent(spec(Palette, 2)), own, 37, 23, 0xd5fa3276723ec1fd},
        {"palette 8 with alphas", transparent(spec(Palette, 8)), small, 12, 7, 0x847122fcf0db2035},
        {"interlaced grey 1", interlaced(spec(Grey, 1)), own, 37, 23, 0x1ca7f00889b59d4e},
        {"interlaced grey 16", interlaced(spec(Grey, 16)), small, 12, 7, 0xce7b1d28a8ad4720},
        {"interlaced grey-alpha 8", interlaced(spec(GreyAlpha, 8)), own, 37, 23,
         0xfc63fd4ad3d26a24},
        {"interlaced rgb 8", interlaced(spec(Rgb, 8)), own, 37, 23, 0x5508443f76bb14c0},
        {"interlaced rgba 16", interlaced(spec(Rgba, 16)), own, 37, 23, 0x79f453434eb636c5},
        {"interlaced rgba 16 smaller", interlaced(spec(Rgba, 16)), small, 12, 7,
         0x42d09a2a9ea31440},
        {"interlaced palette 4 with alphas", interlaced(transparent(spec(Palette, 4))), own, 37, 23,
         0x7e72a4599db909ba},
        // Fewer columns than Adam7's steps.
        {"interlaced rgb 8 narrow",
         interlaced(spec(Rgb, 8, 5, 90)),
         {2, 13},
         2,
         36,
         0xd5d39cc12a03694b},
        {"rgb 8 with gamma", withGamma(spec(Rgb, 8)), own, 37, 23, 0x5508443f76bb14c0},
        {"interlaced rgba 16 with gamma", interlaced(withGamma(spec(Rgba, 16))), small, 12, 7,
         0x42d09a2a9ea31440},
        {"1x1", spec(Rgba, 16, 1, 1), own, 1, 1, 0x82a2da1c31aac283},
        // More than a megabyte in one IDAT chunk.
        {"rgba 16 in one IDAT", oneIdat(spec(Rgba, 16, 640, 480)), own, 640, 480,
         0x8e6bdf4964f74f4c},
        {"rgba 16 in one IDAT smaller",
         oneIdat(spec(Rgba, 16, 640, 480)),
         {200, 150},
         200,
         150,
         0x88fe6e1da33d869d},
        {"interlaced rgb 16 in one IDAT",
         oneIdat(interlaced(spec(Rgb, 16, 640, 480))),
         {99, 70},
         99,
         75,
         0xff2b11d532db92aa},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = test::pngFile(c.spec);
        // Checked first, so that a file that was never made is not taken for a fault of the
        // reader.
        ASSERT_FALSE(bytes.isEmpty());
        // Every case reuses one file name; opening it for writing only truncates it, so nothing is
        // left of a longer file before it.
        const LoadedPicture loaded = loadPicture(write("p.png", bytes), c.box);
        ASSERT_FALSE(loaded.failure) << loaded.failure->reason;
        ASSERT_EQ(loaded.image.size(), QSize(c.width, c.height));
        // The sum found is also printed in hex, the form the table uses.
        EXPECT_EQ(checksum(loaded.image), c.sum) << std::hex << "0x" << checksum(loaded.image);
    }
}

} // namespace
} // namespace kaleido
