#include "kaleidomodel.h"
#include "nearestcolour.h"
#include "picturepalette.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace kaleido {
namespace {

constexpr std::int32_t Faces = 48;

// A deterministic stand-in for a photo: waves of colour that spread all
// three primaries apart, a sky-like ramp and a little grain.
QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t grain = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const double noise = (static_cast<double>(grain >> 28) - 7.5) / 3.75;
            const double r = 128 + 100 * std::sin(x / 23.0 + y / 41.0) + noise;
            const double g = 120 + 90 * std::sin(y / 17.0) * std::cos(x / 53.0) + noise;
            const double b = 255.0 * (x + y) / (width + height) + noise;
            image.setPixel(x, y,
                           qRgb(std::clamp(static_cast<int>(r), 0, 255),
                                std::clamp(static_cast<int>(g), 0, 255),
                                std::clamp(static_cast<int>(b), 0, 255)));
        }
    }
    return image;
}

QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int r = x * 255 / (width - 1);
            const int g = y * 255 / (height - 1);
            image.setPixel(x, y, qRgb(r, g, 255 - (r + g) / 2));
        }
    }
    return image;
}

// The mean and the largest difference of one primary between two pictures
// of one size, over all three primaries.
struct Difference {
    double mean = 0.0;
    int most = 0;
};

Difference differenceOf(const QImage& a, const QImage& b) {
    Difference d;
    double total = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int delta :
                 {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                total += std::abs(delta);
                d.most = std::max(d.most, std::abs(delta));
            }
        }
    }
    d.mean = total / (3.0 * a.width() * a.height());
    return d;
}

QImage fromIndices(const std::vector<std::uint8_t>& indices, const GifPalette& palette, int width,
                   int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, palette.colours[indices[static_cast<std::size_t>(y) * width + x]]);
        }
    }
    return image;
}

QImage exactColoursRow(const std::vector<QRgb>& colours) {
    QImage image(static_cast<int>(colours.size()), 1, QImage::Format_RGB32);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        image.setPixel(static_cast<int>(i), 0, colours[i]);
    }
    return image;
}

struct PaletteCase {
    const char* name;
    std::int32_t faces;
    std::vector<QImage> pictures;
    std::optional<std::size_t> pictureColours; // entries after the exact ones; none: all that fit
};

TEST(PicturePalette, KeepsTheExactColoursFirstAndExactWithRoomForTheSpareEntry) {
    QImage nearWhites(2, 1, QImage::Format_RGB32);
    nearWhites.setPixel(0, 0, qRgb(254, 254, 255)); // beside white and the lightest shade
    nearWhites.setPixel(1, 0, qRgb(255, 255, 254));
    const PaletteCase cases[] = {
        {"two colours beside exact ones", Faces, {nearWhites}, 2},
        {"a photo fills the table", Faces, {photoLike(200, 150)}, std::nullopt},
        {"the most faces", ModelCapacity, {gradient(64, 64), photoLike(64, 64)}, std::nullopt},
        {"no faces", 0, {photoLike(64, 64)}, std::nullopt},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QRgb> exact = paletteForFaceCount(c.faces).colours;
        const GifPalette palette = paletteForPictures(c.faces, c.pictures);
        ASSERT_NE(palette.nearest, nullptr);
        ASSERT_EQ(palette.colours.size(),
                  exact.size() + c.pictureColours.value_or(255 - exact.size()));
        EXPECT_TRUE(std::equal(exact.begin(), exact.end(), palette.colours.begin()));
        EXPECT_EQ(palette.transparentIndex, static_cast<int>(palette.colours.size()));
        EXPECT_LE(palette.transparentIndex, 255);
        EXPECT_GE(1 << palette.bitsPerPixel, palette.transparentIndex + 1);
        EXPECT_LE(palette.bitsPerPixel, 8);

        // Every entry, exact or from the pictures, takes its own index.
        std::vector<std::uint8_t> indices;
        ASSERT_TRUE(indexImage(exactColoursRow(palette.colours), palette, indices));
        for (std::size_t i = 0; i < indices.size(); ++i) {
            EXPECT_EQ(indices[i], i) << "entry " << i;
        }
    }
}

TEST(PicturePalette, IsTheExactOneForARunWithoutPictures) {
    const GifPalette run = gifPaletteForRun(Faces, {});
    EXPECT_EQ(run.nearest, nullptr);
    EXPECT_EQ(run.colours, paletteForFaceCount(Faces).colours);
    const QImage pictures[] = {gradient(8, 8)};
    EXPECT_NE(gifPaletteForRun(Faces, pictures).nearest, nullptr);
}

struct ErrorCase {
    const char* name;
    QImage picture;
    double meanBound; // levels per primary
};

// 205 entries for a surface of 65536 colours, or a volume for the photo:
// near what any palette of that size can do without dithering (measured
// 4.1 and 6.5; giflib's own quantizer gives 7.9 and 10.1).
TEST(PicturePalette, MapsPicturesToCloseColours) {
    const ErrorCase cases[] = {
        {"a two-way gradient", gradient(256, 256), 5.0},
        {"a photo-like picture", photoLike(320, 240), 7.0},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage pictures[] = {c.picture};
        GifPalette palette = paletteForPictures(Faces, pictures);
        palette.diffuse = false;
        std::vector<std::uint8_t> indices;
        ASSERT_TRUE(indexImage(c.picture, palette, indices));
        const Difference d = differenceOf(
            fromIndices(indices, palette, c.picture.width(), c.picture.height()), c.picture);
        EXPECT_LT(d.mean, c.meanBound);
        EXPECT_LE(d.most, 64); // no pixel far off
    }
}

// The mean difference of one primary between the means of 4x4 blocks: what
// is left of an error once the eye has blurred it, a band but not a grain.
double blockDifference(const QImage& a, const QImage& b) {
    constexpr int Block = 4;
    double total = 0.0;
    int blocks = 0;
    for (int by = 0; by + Block <= a.height(); by += Block) {
        for (int bx = 0; bx + Block <= a.width(); bx += Block) {
            int sums[3] = {};
            for (int y = by; y < by + Block; ++y) {
                for (int x = bx; x < bx + Block; ++x) {
                    const QRgb p = a.pixel(x, y);
                    const QRgb q = b.pixel(x, y);
                    sums[0] += qRed(p) - qRed(q);
                    sums[1] += qGreen(p) - qGreen(q);
                    sums[2] += qBlue(p) - qBlue(q);
                }
            }
            for (const int sum : sums) {
                total += std::abs(sum) / double{Block * Block};
            }
            ++blocks;
        }
    }
    return total / (3.0 * blocks);
}

TEST(PicturePalette, DiffusionThinsTheBandsOfASmoothGradient) {
    const QImage picture = gradient(256, 256);
    const QImage pictures[] = {picture};
    GifPalette palette = paletteForPictures(Faces, pictures);
    ASSERT_TRUE(palette.diffuse);
    std::vector<std::uint8_t> indices;
    ASSERT_TRUE(indexImage(picture, palette, indices));
    const QImage shown = fromIndices(indices, palette, 256, 256);
    const double diffused = blockDifference(shown, picture);
    EXPECT_LE(differenceOf(shown, picture).most, 64); // no streak where the palette ends
    palette.diffuse = false;
    ASSERT_TRUE(indexImage(picture, palette, indices));
    const double banded = blockDifference(fromIndices(indices, palette, 256, 256), picture);
    EXPECT_LT(diffused, banded / 2) << diffused << " against " << banded;
}

int distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

TEST(NearestColours, TakesAnEntryAsNearAsTheCellAllows) {
    const QImage pictures[] = {photoLike(160, 120)};
    const std::vector<QRgb> colours = paletteForPictures(Faces, pictures).colours;
    const NearestColours nearest(colours);
    // From a colour to its cell's middle is at most sqrt(2^2 * 3) away; the
    // entry taken is no further from the colour than the nearest plus twice that.
    const double slack = 2.0 * std::sqrt(12.0);
    std::uint32_t state = 99;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        const QRgb colour = 0xff000000u | (state >> 8);
        int best = distance(colour, colours[0]);
        for (const QRgb c : colours) {
            best = std::min(best, distance(colour, c));
        }
        const int taken = distance(colour, colours.at(nearest.indexOf(colour)));
        ASSERT_LE(std::sqrt(taken), std::sqrt(best) + slack) << std::hex << colour;
    }
}

} // namespace
} // namespace kaleido
