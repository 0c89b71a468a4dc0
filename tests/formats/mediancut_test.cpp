/*
 * Checks the reduction of many colour samples to a few, and the drawing of those samples from
 * pictures. Helpers build inputs whose answer can be worked out by hand: weighted colours, a grey
 * ramp and one-pixel stripes. The cutting tests compare the resulting colours, the sampling tests
 * the number of samples and their mix.
 */
#include "mediancut.h"
#include "picturepalette.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

namespace kaleido {
namespace {

std::vector<QRgb> repeated(std::initializer_list<std::pair<QRgb, int>> colours) {
    std::vector<QRgb> samples;
    for (const auto& [colour, times] : colours) {
        samples.insert(samples.end(), static_cast<std::size_t>(times), colour);
    }
    return samples;
}

std::vector<QRgb> greyRamp() {
    std::vector<QRgb> samples;
    for (int v = 0; v < 256; ++v) {
        samples.push_back(qRgb(v, v, v));
    }
    return samples;
}

struct CutCase {
    const char* name;
    std::vector<QRgb> samples;
    std::size_t count;
    std::set<QRgb> colours;
};

TEST(MedianCut, GivesTheBoxMeansAndTheFewColoursThemselves) {
    // The weighted mean is 100 / 4, 200 / 4 and 40 / 4, so (25, 50, 10). The ramp's first quarter,
    // 0 to 63, has the mean 31.5, which rounds to 32. In the last case blue spans 200 and green
    // 10, so blue is split and the two colours left average to (0, 5, 0).
    const CutCase cases[] = {
        {"no samples", {}, 8, {}},
        {"no room", greyRamp(), 0, {}},
        {"fewer colours than room",
         repeated({{qRgb(10, 20, 30), 5}, {qRgb(10, 20, 31), 1}, {qRgb(250, 0, 0), 9}}),
         8,
         {qRgb(10, 20, 30), qRgb(10, 20, 31), qRgb(250, 0, 0)}},
        {"one box: the weighted mean",
         repeated({{qRgb(0, 0, 0), 3}, {qRgb(100, 200, 40), 1}}),
         1,
         {qRgb(25, 50, 10)}},
        // Quarters of the ramp, split at the medians: their means.
        {"a ramp in four",
         greyRamp(),
         4,
         {qRgb(32, 32, 32), qRgb(96, 96, 96), qRgb(160, 160, 160), qRgb(224, 224, 224)}},
        {"the widest primary splits first",
         repeated({{qRgb(0, 0, 0), 1}, {qRgb(0, 0, 200), 1}, {qRgb(0, 10, 0), 1}}),
         2,
         {qRgb(0, 5, 0), qRgb(0, 0, 200)}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QRgb> cut = medianCut(c.samples, c.count);
        // Compared as sets, since the order of the result is not part of this check; a set hides
        // duplicates, hence the size check after it.
        EXPECT_EQ(std::set<QRgb>(cut.begin(), cut.end()), c.colours);
        EXPECT_EQ(cut.size(), c.colours.size()); // no colour twice
    }
}

TEST(MedianCut, PicksTheSameColoursWhateverTheSamplesOrder) {
    std::vector<QRgb> samples;
    for (int i = 0; i < 5000; ++i) {
        // Red and green repeat after 256 steps and blue after 200, together after 6400, so the
        // 5000 samples are all different.
        samples.push_back(qRgb((i * 37) % 256, (i * 91) % 256, (i * 13) % 200));
    }
    std::vector<QRgb> reversed(samples.rbegin(), samples.rend());
    const std::vector<QRgb> a = medianCut(samples, 60);
    const std::vector<QRgb> b = medianCut(reversed, 60);
    EXPECT_EQ(a.size(), 60u);
    EXPECT_EQ(a, b);
}

QImage stripes(int width, int height, QRgb even, QRgb odd) {
    // The format needs alpha: a case below makes one pixel transparent.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, x % 2 == 0 ? even : odd);
        }
    }
    return image;
}

struct SampleCase {
    const char* name;
    std::vector<QImage> pictures;
    std::size_t maxSamples;
    std::size_t expected;
};

TEST(SamplePictures, TakesSmallPicturesWholeAndLargeOnesInEqualShares) {
    const QRgb red = qRgb(200, 0, 0);
    const QRgb blue = qRgb(0, 0, 200);
    QImage holed = stripes(4, 4, red, blue);
    holed.setPixel(0, 0, qRgba(0, 0, 0, 0));
    // The limit is split evenly over the pictures, null ones included: 64 over two is 32 each, so
    // a null picture beside a large one leaves 32 samples.
    const SampleCase cases[] = {
        {"none", {}, 64, 0},
        {"a small one whole", {stripes(4, 4, red, blue)}, 64, 16},
        {"transparent pixels left out", {holed}, 64, 15},
        {"a large one: the limit", {stripes(64, 64, red, blue)}, 64, 64},
        {"two share the limit", {stripes(64, 64, red, blue), stripes(64, 64, blue, red)}, 64, 64},
        {"a null picture takes its share", {QImage(), stripes(64, 64, red, blue)}, 64, 32},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QRgb> samples = samplePictures(c.pictures, c.maxSamples);
        EXPECT_EQ(samples.size(), c.expected);
        EXPECT_TRUE(
            std::all_of(samples.begin(), samples.end(), [](QRgb s) { return qAlpha(s) == 255; }));
    }
}

TEST(SamplePictures, SeesStripesOfEveryPeriod) {
    const QRgb red = qRgb(200, 0, 0);
    const QRgb blue = qRgb(0, 0, 200);
    // At width 64 a plain step of 4096 / 256 = 16 pixels would land on even columns only and see
    // nothing but red.
    for (const int width : {64, 65, 128}) {
        SCOPED_TRACE(width);
        const QImage pictures[] = {stripes(width, 64, red, blue)};
        const std::vector<QRgb> samples = samplePictures(pictures, 256);
        const auto reds = std::count(samples.begin(), samples.end(), red);
        // Between a quarter and three quarters of the 256 samples; an exact half is not asked for.
        EXPECT_GT(reds, 64);
        EXPECT_LT(reds, 192);
    }
}

} // namespace
} // namespace kaleido
