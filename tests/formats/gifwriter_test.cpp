/*
 * Pins down two pure steps of writing a GIF: finding the part of a picture that changed, and
 * turning colours into palette indices. The first runs from a table of cases, two index buffers of
 * equal size going in and one rectangle coming out. The second builds a palette from a face count
 * alone, then maps a tiny picture through it, once with success and once with a colour it lacks.
 */
#include "gifwriter.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kaleido {
namespace {

struct RectCase {
    const char* name;
    int width;                // of a picture of three rows
    // Counted row by row from the top left: 29 in a width of 21 is x 8, y 1.
    std::vector<int> changed; // pixel numbers
    GifRect rect;
};

TEST(ChangedRect, IsTheSmallestRectangleAroundTheChanges) {
    const RectCase cases[] = {
        {"nothing", 4, {}, {0, 0, 0, 0}},
        {"top left corner", 4, {0}, {0, 0, 1, 1}},
        {"bottom right corner", 4, {11}, {3, 2, 1, 1}},
        {"two far apart", 4, {1, 10}, {1, 0, 2, 3}},
        {"a diagonal the other way", 4, {3, 8}, {0, 0, 4, 3}},
        {"one row", 4, {5, 6}, {1, 1, 2, 1}},
        // Rows of more than eight pixels are compared eight at a time.
        {"nothing in long rows", 21, {}, {0, 0, 0, 0}},
        {"the last pixel of a long row", 21, {20}, {20, 0, 1, 1}},
        {"either side of eight", 21, {28, 29}, {7, 1, 2, 1}},
        {"a later row reaching further right", 21, {22, 50}, {1, 1, 8, 2}},
        {"a later row reaching further left", 21, {40, 44}, {2, 1, 18, 2}},
        {"a later row inside what is known", 21, {21, 40, 51}, {0, 1, 20, 2}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> before(static_cast<std::size_t>(c.width) * 3, 0);
        std::vector<std::uint8_t> after = before;
        for (const int i : c.changed) {
            after[static_cast<std::size_t>(i)] = 1;
        }
        EXPECT_EQ(changedRect(before, after, c.width), c.rect);
    }
}

TEST(GifPalette, HoldsEveryColourThePictureCanHaveAndNothingElseFits) {
    const GifPalette palette = paletteForFaceCount(48);
    EXPECT_EQ(palette.colours.size(), 50u); // white, navy and 48 shades
    // The transparent index comes right after the last colour, so 51 values need codes: 5 bits
    // hold 32, 6 bits hold 64.
    EXPECT_EQ(palette.transparentIndex, 50);
    EXPECT_EQ(palette.bitsPerPixel, 6);

    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(0, 0, 128));
    image.setPixel(2, 0, qRgb(253, 253, 255)); // the lightest of 48
    std::vector<std::uint8_t> indices;
    ASSERT_TRUE(indexImage(image, palette, indices));
    EXPECT_EQ(indices, (std::vector<std::uint8_t>{0, 1, 49}));

    image.setPixel(2, 0, qRgb(254, 254, 255)); // only the ramps of other counts have it
    // One unknown colour fails the whole picture; no nearest shade is taken.
    EXPECT_FALSE(indexImage(image, palette, indices));
}

} // namespace
} // namespace kaleido
