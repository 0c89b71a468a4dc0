/*
 * Checks how the change between two index buffers is boxed in and how a picture's pixels become
 * palette indices. The first test marks pixels in a copy of a blank 4x3 buffer and compares the
 * box found; the second looks up known colours, then one the palette lacks.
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
    std::vector<int> changed; // pixel numbers in a 4x3 picture
    GifRect rect;
};

TEST(ChangedRect, IsTheSmallestRectangleAroundTheChanges) {
    const RectCase cases[] = {
        {"nothing", {}, {0, 0, 0, 0}},
        {"top left corner", {0}, {0, 0, 1, 1}},
        {"bottom right corner", {11}, {3, 2, 1, 1}},
        {"two far apart", {1, 10}, {1, 0, 2, 3}},
        {"a diagonal the other way", {3, 8}, {0, 0, 4, 3}},
        {"one row", {5, 6}, {1, 1, 2, 1}},
    };
    const std::vector<std::uint8_t> before(12, 0);
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> after = before;
        // Pixel i is at column i % 4, row i / 4: 1 and 10 are (1, 0) and (2, 2), so their box
        // starts at (1, 0), 2 wide and 3 high.
        for (const int i : c.changed) {
            after[static_cast<std::size_t>(i)] = 1;
        }
        EXPECT_EQ(changedRect(before, after, 4), c.rect);
    }
}

TEST(GifPalette, HoldsEveryColourThePictureCanHaveAndNothingElseFits) {
    const GifPalette palette = paletteForFaceCount(48);
    EXPECT_EQ(palette.colours.size(), 50u); // white, navy and 48 shades
    EXPECT_EQ(palette.transparentIndex, 50);
    // The transparent index makes 51 entries; 5 bits hold only 32, so it takes 6.
    EXPECT_EQ(palette.bitsPerPixel, 6);

    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(0, 0, 128));
    image.setPixel(2, 0, qRgb(253, 253, 255)); // the lightest of 48
    std::vector<std::uint8_t> indices;
    ASSERT_TRUE(indexImage(image, palette, indices));
    EXPECT_EQ(indices, (std::vector<std::uint8_t>{0, 1, 49}));

    image.setPixel(2, 0, qRgb(254, 254, 255)); // only the ramps of other counts have it
    EXPECT_FALSE(indexImage(image, palette, indices));
}

} // namespace
} // namespace kaleido
