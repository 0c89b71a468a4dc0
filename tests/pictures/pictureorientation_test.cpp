// Photos turned upright as their EXIF orientation says: each of the eight
// values in a JPEG and in a PNG's eXIf chunk, made here from one upright
// picture, and the orientation tag's parser against blocks that lie.
#include "exiforientation.h"
#include "picturefiles.h"
#include "picturefolder.h"
#include "pictureload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaleido {
namespace {

using test::gradient;

// Where EXIF says the stored picture's first row and first column are seen.
enum class Side { Top, Bottom, Left, Right };
// The two sides must lie on different axes, one of Top or Bottom and one of Left or Right. That
// allows 4 * 2 = 8 pairs, one for each EXIF value.
struct Placement {
    int value;
    Side firstRow;
    Side firstColumn;
};
// Values 1 to 4 keep rows as rows; 5 to 8 store the picture's columns as rows, so width and height
// change places.
const std::vector<Placement> Placements{
    {1, Side::Top, Side::Left},     {2, Side::Top, Side::Right},   {3, Side::Bottom, Side::Right},
    {4, Side::Bottom, Side::Left},  {5, Side::Left, Side::Top},    {6, Side::Right, Side::Top},
    {7, Side::Right, Side::Bottom}, {8, Side::Left, Side::Bottom},
};

// The pixels a camera would store for `upright` with this placement.
QImage stored(const QImage& upright, const Placement& p) {
    // When the first row is seen at the top or bottom, stored rows are rows of the upright
    // picture; otherwise they are its columns and the sides swap. A 40 x 24 upright picture with
    // value 6 is stored 24 wide and 40 high.
    const bool across = p.firstRow == Side::Top || p.firstRow == Side::Bottom;
    const int w = across ? upright.width() : upright.height();
    const int h = across ? upright.height() : upright.width();
    QImage out(w, h, QImage::Format_RGB32);
    // Each stored pixel looks up its source in `upright`, so none is left unset. With value 6 and
    // the sizes above, stored pixel (0, 0) takes x = 40 - 1 - 0 = 39 and y = 0, the upright
    // picture's top right corner.
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            int x = 0;
            int y = 0;
            if (across) {
                y = p.firstRow == Side::Top ? r : h - 1 - r;
                x = p.firstColumn == Side::Left ? c : w - 1 - c;
            } else {
                x = p.firstRow == Side::Left ? r : h - 1 - r;
                y = p.firstColumn == Side::Top ? c : w - 1 - c;
            }
            out.setPixel(c, r, upright.pixel(x, y));
        }
    }
    return out;
}

// Gives the worst difference in one channel, not a sum or an average, so a single misplaced pixel
// is enough to exceed the tolerance. `b` is read at the coordinates of `a` and has to cover them.
int largestGap(const QImage& a, const QImage& b) {
    int gap = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            gap = std::max(gap, test::largestChannelGap(a.pixel(x, y), b.pixel(x, y)));
        }
    }
    return gap;
}

class Orientations : public test::PictureFolder {};

TEST_F(Orientations, EachOfTheEightComesOutUpright) {
    // Unequal sides make a missed quarter turn show in the size; mirrors and half turns keep the
    // size and show only in the gradient's pixels.
    const QImage upright = gradient(40, 24);
    for (const Placement& p : Placements) {
        // Both byte orders a TIFF block may have.
        const bool big = p.value % 2 == 0;
        // Odd values are written little-endian and even ones big-endian, so each byte order meets
        // both pictures that keep their sides and pictures that swap them.
        const QByteArray tiff = test::exifOrientationBlock(p.value, big);
        struct Kind {
            const char* format;
            QByteArray bytes;
            int tolerance; // JPEG is lossy
        };
        const QImage camera = stored(upright, p);
        // A JPEG's APP1 segment needs the six bytes "Exif\0\0" before the TIFF block, while a
        // PNG's eXIf chunk holds the block bare. The length 6 is given because the text has zeros
        // in it, at which a plain C string would end.
        const std::vector<Kind> kinds{
            {"jpg", test::jpegBytes(camera, 98, JCS_RGB, QByteArray("Exif\0\0", 6) + tiff), 10},
            {"png", test::withChunkAfterHeader(test::pngBytes(camera), "eXIf", tiff), 0},
        };
        for (const Kind& k : kinds) {
            SCOPED_TRACE(testing::Message() << "orientation " << p.value << " " << k.format);
            const LoadedPicture loaded =
                loadPicture(write(QString("o%1.%2").arg(p.value).arg(k.format), k.bytes));
            ASSERT_FALSE(loaded.failure) << loaded.failure->reason;
            ASSERT_EQ(loaded.image.size(), upright.size());
            EXPECT_LE(largestGap(loaded.image, upright), k.tolerance);
        }
    }
}

TEST(OrientationTag, ABlockThatLiesLeavesThePictureAsStored) {
    const QByteArray good = test::exifOrientationBlock(6, false);
    const auto of = [](const QByteArray& bytes) {
        return tiffOrientation(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())));
    };
    // The untouched block must give a turn first; otherwise the Upright results below would prove
    // nothing about the changes made to it.
    ASSERT_EQ(of(good), Orientation::QuarterClockwise);
    QByteArray wrongOrder = good;
    wrongOrder[0] = 'X';
    QByteArray longType = good; // LONG instead of SHORT
    // The header takes 8 bytes, the entry count 2 and the tag 2, so byte 12 is the low byte of the
    // little-endian type.
    longType[8 + 2 + 2] = 4;
    QByteArray farDirectory = good;
    // Bytes 4 to 7 hold the directory's offset, low byte first. It goes from 8 to 240, while the
    // block is only 26 bytes long.
    farDirectory[4] = static_cast<char>(0xF0);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Cutting 6 of the 26 bytes leaves 20, two short of the entry's end at 22: the value itself is
    // still there, yet an incomplete entry must not be used. The values 0 and 9 lie just outside
    // the valid 1 to 8.
    const std::vector<Case> table{
        {"empty", {}},
        {"cut in its header", good.left(6)},
        {"cut in its entry", good.left(good.size() - 6)},
        {"an unknown byte order", wrongOrder},
        {"a long number", longType},
        {"a directory past its end", farDirectory},
        {"the value 0", test::exifOrientationBlock(0, false)},
        {"the value 9", test::exifOrientationBlock(9, true)},
    };
    for (const Case& c : table) {
        EXPECT_EQ(of(c.bytes), Orientation::Upright) << c.name;
    }
    const QByteArray segment = QByteArray("Exif\0\0", 6) + good;
    const auto segmentOf = [](const QByteArray& bytes) {
        return exifSegmentOrientation(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())));
    };
    EXPECT_EQ(segmentOf(segment), Orientation::QuarterClockwise);
    // APP1 is also used for XMP, so a segment that doesn't begin with the EXIF prefix must be left
    // alone, even with a good block inside it.
    EXPECT_EQ(segmentOf("http://ns.adobe.com/xap/1.0/\0" + good), Orientation::Upright);
}

} // namespace
} // namespace kaleido
