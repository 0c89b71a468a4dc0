// Pictures made smaller as they are read: a pattern finer than the smaller
// picture comes out as its mean, any ratio keeps the picture's mean colour,
// and a JPEG decoded at a fraction of its size shows what the whole decode
// shows.
#include "areashrink.h"
#include "jpegreader.h"
#include "picturefiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kaleido {
namespace {

// White where x + y is even, so the top left pixel is white. With an even number of pixels the
// mean is exactly 127.5; 99 by 77 has one white pixel more than black, which moves it by less than
// 0.02.
QImage checkerboard(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    return image;
}

// Reads green alone, which is enough for the grey results here because the caller compares red
// with green pixel by pixel. The image must have pixels, or the division is zero by zero.
double meanGreen(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += qGreen(image.pixel(x, y));
        }
    }
    return sum / (image.width() * image.height());
}

TEST(AreaShrink, AFinePatternComesOutAsItsMean) {
    struct Case {
        int fromWidth, fromHeight, toWidth, toHeight;
        int lowest, highest; // every pixel of the result within
    };
    // From 64 by 64 to 32 by 32, each result pixel covers two white and two black pixels, a mean
    // of 127.5, so both 127 and 128 are accepted. From 300 by 200 to 7 by 5 it covers about 42.9
    // by 40 pixels, and the colours no longer balance exactly.
    const std::vector<Case> table{
        {64, 64, 32, 32, 127, 128}, // whole pairs
        {64, 64, 8, 8, 127, 128},
        {300, 200, 7, 5, 125, 130}, // no whole ratio: a few pixels more of one colour
        {99, 77, 50, 40, 100, 155}, // under 2:1, the least averaging
        {64, 64, 64, 1, 127, 128},  // one row of columns
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.fromWidth << "x" << c.fromHeight << " to " << c.toWidth
                                        << "x" << c.toHeight);
        const QImage small =
            shrinkImage(checkerboard(c.fromWidth, c.fromHeight), c.toWidth, c.toHeight);
        // Asserted first because the loops below run over the result's own size: a null image
        // would give them nothing to check.
        ASSERT_EQ(small.size(), QSize(c.toWidth, c.toHeight));
        for (int y = 0; y < small.height(); ++y) {
            for (int x = 0; x < small.width(); ++x) {
                const QRgb p = small.pixel(x, y);
                ASSERT_GE(qGreen(p), c.lowest) << x << "," << y;
                ASSERT_LE(qGreen(p), c.highest) << x << "," << y;
                ASSERT_EQ(qRed(p), qGreen(p));
            }
        }
        // Tighter than the widest bounds in the table: single pixels may stray, but the strays
        // must cancel out over the picture.
        EXPECT_NEAR(meanGreen(small), 127.5, 1.0);
    }
}

TEST(AreaShrink, TheSameSizeAndAPlainColourStayAsTheyAre) {
    const QImage picture = test::gradient(37, 23);
    EXPECT_EQ(shrinkImage(picture, 37, 23), picture);
    QImage plain(90, 70, QImage::Format_RGB32);
    plain.fill(qRgb(12, 200, 99));
    // Neither 90 to 13 nor 70 to 11 divides evenly, so border pixels are shared between results.
    // Weights that did not add up to the divisor would shift the colour, and three different
    // channel values also show up any swapped channels.
    const QImage small = shrinkImage(plain, 13, 11);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            ASSERT_EQ(small.pixel(x, y), qRgb(12, 200, 99));
        }
    }
}

// Each result pixel straight from its definition: the source pixels it
// overlaps, each weighted by the overlap, on the common integer scale.
QImage coveredMeans(const QImage& image, int width, int height) {
    const std::int64_t fromWidth = image.width();
    const std::int64_t fromHeight = image.height();
    // Both grids are stretched to a common length of from * to, where source pixel i spans i * to
    // to (i + 1) * to and result pixel x spans x * from to (x + 1) * from. For 3 to 2, result 0
    // spans 0 to 3 and takes 2 from source 0 and 1 from source 1. The clamp to zero matters: two
    // negative overlaps would multiply into a positive weight.
    const auto overlap = [](std::int64_t i, std::int64_t to, std::int64_t x, std::int64_t from) {
        return std::max<std::int64_t>(0, std::min((i + 1) * to, (x + 1) * from) -
                                             std::max(i * to, x * from));
    };
    QImage out(width, height, QImage::Format_RGB32);
    // Along each axis the overlaps of one result pixel add up to the source length, so its weights
    // total this product whatever the result's size.
    const std::int64_t whole = fromWidth * fromHeight;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::int64_t sums[3] = {0, 0, 0};
            for (int j = 0; j < fromHeight; ++j) {
                for (int i = 0; i < fromWidth; ++i) {
                    const std::int64_t weight =
                        overlap(i, width, x, fromWidth) * overlap(j, height, y, fromHeight);
                    const QRgb c = image.pixel(i, j);
                    sums[0] += qRed(c) * weight;
                    sums[1] += qGreen(c) * weight;
                    sums[2] += qBlue(c) * weight;
                }
            }
            const auto mean = [&](int k) {
                // Adding half the divisor rounds to the nearest level, halves upward: a sum of 510
                // over 4 gives 512 / 4 = 128.
                return static_cast<int>((sums[k] + whole / 2) / whole);
            };
            out.setPixel(x, y, qRgb(mean(0), mean(1), mean(2)));
        }
    }
    return out;
}

TEST(AreaShrink, EachPixelIsTheWeightedMeanOfWhatItCovers) {
    std::uint32_t state = 12345;
    const auto noise = [&state] {
        // Unsigned arithmetic wraps at 32 bits by definition, and the fixed seed repeats the same
        // sequence on each run. The top eight bits are used, as the low bits of such a generator
        // vary least.
        state = state * 1664525u + 1013904223u;
        return static_cast<int>(state >> 24);
    };
    const struct {
        int fromWidth, fromHeight, toWidth, toHeight;
    } table[] = {{37, 23, 11, 7}, {40, 30, 39, 29}, {17, 60, 1, 59},
                 {64, 5, 63, 1},  {30, 30, 30, 30}, {29, 31, 10, 31}};
    for (const auto& c : table) {
        SCOPED_TRACE(testing::Message() << c.fromWidth << "x" << c.fromHeight << " to " << c.toWidth
                                        << "x" << c.toHeight);
        QImage image(c.fromWidth, c.fromHeight, QImage::Format_RGB32);
        for (int y = 0; y < c.fromHeight; ++y) {
            for (int x = 0; x < c.fromWidth; ++x) {
                // The order in which the three arguments are evaluated is unspecified, which does
                // no harm: both sides of the comparison get the same finished image.
                image.setPixel(x, y, qRgb(noise(), noise(), noise()));
            }
        }
        // Compared without tolerance, so shrinkImage must round exactly as coveredMeans does.
        EXPECT_EQ(shrinkImage(image, c.toWidth, c.toHeight),
                  coveredMeans(image, c.toWidth, c.toHeight));
    }
    // Sizes it does not take give nothing.
    const QImage image = test::gradient(8, 6);
    // One pixel too wide, one too high, then a zero on each axis: either axis alone is enough for
    // a refusal.
    for (const QSize size : {QSize(9, 6), QSize(8, 7), QSize(0, 3), QSize(4, 0)}) {
        EXPECT_TRUE(shrinkImage(image, size.width(), size.height()).isNull());
    }
    EXPECT_TRUE(shrinkImage(QImage(), 1, 1).isNull());
}

// A picture with fine detail on a smooth ground, as photos have.
QImage photoLike(int width, int height) {
    QImage image = test::gradient(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            // A wave of at most 20 levels either way, repeating about every 126 pixels across and
            // 90 down.
            const int ripple = static_cast<int>(20 * std::sin(x * 0.05) * std::cos(y * 0.07));
            // Red and blue move in opposite directions while green stays. The clamps are needed
            // because qRgb keeps only the low eight bits, so a value past either end would wrap
            // round.
            image.setPixel(x, y,
                           qRgb(std::clamp(qRed(c) + ripple, 0, 255), qGreen(c),
                                std::clamp(qBlue(c) - ripple, 0, 255)));
        }
    }
    return image;
}

TEST(ScaledJpeg, AFractionOfTheDecodeShowsWhatTheWholeDecodeShows) {
    const QImage picture = photoLike(800, 600);
    const QByteArray jpeg = test::jpegBytes(picture, 92);
    // The span only views the array's bytes, so jpeg must stay alive and unchanged through all the
    // decodes below.
    const std::span<const unsigned char> bytes(
        reinterpret_cast<const unsigned char*>(jpeg.constData()),
        static_cast<std::size_t>(jpeg.size()));
    const JpegPicture whole = decodeJpeg(bytes, 16384);
    ASSERT_EQ(whole.outcome, JpegPicture::Outcome::Decoded);
    struct Case {
        PictureBox box;
        QSize size;
    };
    // The larger of the two ratios sets the size, so the result covers the box with its aspect
    // kept. For 95 by 50, the width asks for 95/800 and the height for only 50/600; 600 * 95/800 =
    // 71.25 becomes 72. For 200 by 200, the height's third wins and 266.7 becomes 267.
    const std::vector<Case> table{
        {{400, 300}, {400, 300}},  // a half, exactly
        {{95, 50}, {95, 72}},      // an eighth, then averaged
        {{200, 200}, {267, 200}},  // the height needs more than the width
        {{3000, 100}, {800, 600}}, // never larger than the picture
        {{}, {800, 600}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.box.width << "x" << c.box.height);
        const JpegPicture scaled = decodeJpeg(bytes, 16384, c.box);
        ASSERT_EQ(scaled.outcome, JpegPicture::Outcome::Decoded);
        ASSERT_EQ(scaled.image.size(), c.size);
        // The reference comes from the same JPEG bytes, so compression losses are common to both
        // sides and the gap measures the scaling. At 800 by 600 it is simply the whole decode.
        const QImage reference = shrinkImage(whole.image, c.size.width(), c.size.height());
        double error = 0;
        int worst = 0;
        for (int y = 0; y < reference.height(); ++y) {
            for (int x = 0; x < reference.width(); ++x) {
                const int gap =
                    test::largestChannelGap(scaled.image.pixel(x, y), reference.pixel(x, y));
                worst = std::max(worst, gap);
                error += gap;
            }
        }
        // Two limits work together: the mean catches a slight drift over the whole picture, the
        // worst gap a few badly wrong pixels that the mean would hide.
        EXPECT_LT(error / (reference.width() * reference.height()), 1.5);
        EXPECT_LE(worst, 24);
    }
}

} // namespace
} // namespace kaleido
