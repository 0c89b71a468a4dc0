// Pictures read from their files: the pixels each kind of PNG and JPEG
// gives, and what decides between them and against a file.
#include "jpegreader.h"
#include "picturefiles.h"
#include "picturefolder.h"
#include "pictureload.h"
#include "picturememory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaleido {
namespace {

using test::gradient;
using test::largestChannelGap;

// Picture bytes built in memory are written to a temporary folder, read back through loadPicture
// or loadPictures, and judged by the pixels or by the failure that comes back. Most tests walk a
// table: each row's file is written just before it is loaded, and its name is put in the trace so
// a failed check says which row it was. Files that must fail are made by claiming a size in the
// header that the rest of the file does not bear out. GoogleTest builds a new fixture for each
// test, so no files are shared between tests.
class PictureFiles : public test::PictureFolder {};

// The bounds come from a alone, so b must be at least as large; callers compare the sizes first.
// One bad pixel is enough to raise the result, as it is the maximum and not a mean. An empty a
// gives 0.
int largestGap(const QImage& a, const QImage& b) {
    int gap = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            gap = std::max(gap, largestChannelGap(a.pixel(x, y), b.pixel(x, y)));
        }
    }
    return gap;
}

TEST_F(PictureFiles, EachKindComesOutAsOpaque32BitPixels) {
    const QImage colour = gradient(64, 48);
    // Grey and palette lose colour when converted, so their expected pictures are these reduced
    // images turned back to RGB32, not the gradient. The loss is then on both sides and the
    // tolerance can be 0.
    QImage grey = colour.convertToFormat(QImage::Format_Grayscale8);
    QImage palette = colour.convertToFormat(QImage::Format_Indexed8);
    // Widening 8 bits to 16 and narrowing again loses nothing, so this one is compared with the
    // gradient itself.
    QImage deep = colour.convertToFormat(QImage::Format_RGBA64);
    struct Case {
        const char* name;
        QByteArray bytes;
        QImage expected;
        int tolerance; // JPEG is lossy
    };
    // The tolerance is the largest gap allowed in one channel of one pixel. The grey JPEG is made
    // from the picture already turned grey, because jpegBytes stores only the green channel for
    // JCS_GRAYSCALE; from the colour gradient it would store the downward ramp instead of the
    // greys expected here.
    const std::vector<Case> table{
        {"colour.png", test::pngBytes(colour), colour, 0},
        {"grey.png", test::pngBytes(grey), grey.convertToFormat(QImage::Format_RGB32), 0},
        {"palette.png", test::pngBytes(palette), palette.convertToFormat(QImage::Format_RGB32), 0},
        {"sixteen-bit.png", test::pngBytes(deep), colour, 0},
        {"colour.jpg", test::jpegBytes(colour, 98), colour, 6},
        {"grey.jpg", test::jpegBytes(grey.convertToFormat(QImage::Format_RGB32), 98, JCS_GRAYSCALE),
         grey.convertToFormat(QImage::Format_RGB32), 3},
        {"cmyk.jpg", test::jpegBytes(colour, 98, JCS_CMYK), colour, 6},
        {"progressive.jpg", test::jpegBytes(colour, 98, JCS_RGB, {}, true), colour, 6},
        // By the bytes, not the name.
        {"png-named.jpg", test::pngBytes(colour), colour, 0},
        {"jpeg-named.png", test::jpegBytes(colour, 98), colour, 6},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const LoadedPicture loaded = loadPicture(write(c.name, c.bytes));
        // The message is evaluated only when the assertion fails, which is just when there is a
        // failure to take the reason from.
        ASSERT_FALSE(loaded.failure) << loaded.failure->reason;
        EXPECT_EQ(loaded.image.format(), QImage::Format_RGB32);
        ASSERT_EQ(loaded.image.size(), c.expected.size());
        EXPECT_LE(largestGap(loaded.image, c.expected), c.tolerance);
    }
}

TEST_F(PictureFiles, TransparencyShowsTheWhiteOfThePaper) {
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 100, 0, 255));
    // ARGB32 is not premultiplied, so this pixel keeps its colour under an alpha of 0; a reader
    // that dropped the alpha would show 200, 100, 0 instead of white.
    image.setPixel(1, 0, qRgba(200, 100, 0, 0));
    image.setPixel(2, 0, qRgba(200, 100, 0, 128));
    image.setPixel(3, 0, qRgba(0, 0, 0, 51));
    const LoadedPicture loaded = loadPicture(write("alpha.png", test::pngBytes(image)));
    ASSERT_FALSE(loaded.failure);
    EXPECT_EQ(loaded.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(loaded.image.pixel(0, 0), qRgb(200, 100, 0));
    EXPECT_EQ(loaded.image.pixel(1, 0), qRgb(255, 255, 255));
    // Each channel is (c * alpha + 255 * (255 - alpha)) / 255. For red, (200 * 128 + 255 * 127) /
    // 255 is 227.4, so 227; green gives 177.2, so 177; blue gives exactly 127. In the last pixel
    // black at alpha 51 leaves 255 - 51 = 204.
    EXPECT_EQ(loaded.image.pixel(2, 0), qRgb(227, 177, 127));
    EXPECT_EQ(loaded.image.pixel(3, 0), qRgb(204, 204, 204));
}

// The sides are judged from the header alone, before anything is decoded.
TEST_F(PictureFiles, TheLargestSideTakenIsTheLimitItself) {
    // The width and height are those the failure must report: the claimed size when it is
    // TooLarge, and 0 for the other kinds.
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureFailure::Kind kind;
        std::int64_t width;
        std::int64_t height;
    };
    const QByteArray jpeg = test::jpegBytes(gradient(16, 16), 90);
    using Kind = PictureFailure::Kind;
    // One side over the limit is enough, whichever it is and however small the other. The huge
    // sides multiply to about 4.6e18, far beyond 32 bits, and must still be reported exactly.
    const std::vector<Case> table{
        {"wide.png", test::pngHeaderOnly(MaxPictureSide + 1, 1), Kind::TooLarge, 16385, 1},
        {"high.png", test::pngHeaderOnly(1, MaxPictureSide + 1), Kind::TooLarge, 1, 16385},
        {"huge.png", test::pngHeaderOnly(0x7FFFFFFF, 0x7FFFFFFF), Kind::TooLarge, 0x7FFFFFFF,
         0x7FFFFFFF},
        // Within the limit it is read, and then lacks its pixels.
        {"limit.png", test::pngHeaderOnly(MaxPictureSide, 1), Kind::Damaged, 0, 0},
        {"flat.png", test::pngHeaderOnly(0, 5), Kind::NoPixels, 0, 0},
        {"wide.jpg", test::withJpegSize(jpeg, 16385, 16), Kind::TooLarge, 16385, 16},
        {"high.jpg", test::withJpegSize(jpeg, 16, 65000), Kind::TooLarge, 16, 65000},
        {"flat.jpg", test::withJpegSize(jpeg, 16, 0), Kind::NoPixels, 0, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const LoadedPicture loaded = loadPicture(write(c.name, c.bytes));
        ASSERT_TRUE(loaded.failure);
        // A failure must not come with a partly decoded picture.
        EXPECT_TRUE(loaded.image.isNull());
        EXPECT_EQ(loaded.failure->kind, c.kind) << loaded.failure->reason;
        EXPECT_EQ(loaded.failure->width, c.width);
        EXPECT_EQ(loaded.failure->height, c.height);
    }
}

// What decoding must hold whatever size it gives is judged from the header
// too: a progressive JPEG's coefficients, an interlaced PNG's rows. A PNG
// read row by row holds little, whatever its header claims.
TEST_F(PictureFiles, APictureTooLargeToReadIsRefusedFromItsHeader) {
    // Only the frame header is rewritten in the cases below; the scans still hold 64 x 64 pixels.
    // The progressive file has three components at full size, so at two bytes a coefficient 6000 x
    // 6000 needs 6000 * 6000 * 3 * 2 = 216,000,000 bytes.
    const QByteArray progressive = test::jpegBytes(gradient(64, 64), 90, JCS_RGB, {}, true);
    using Kind = PictureFailure::Kind;
    struct Case {
        const char* name;
        QByteArray bytes;
        Kind kind;
        std::int64_t width;
        std::int64_t height;
    };
    // The interlaced 7300 x 7300 comes to 213,160,000 bytes at four bytes a pixel. The plain PNG
    // and the baseline JPEG claim the full 16384 x 16384 but must get past the budget check, so
    // they fail only later, as Damaged.
    const std::vector<Case> table{
        {"bomb.jpg", test::progressiveJpegBomb(), Kind::OverBudget, 16384, 16384},
        // 216 MB of coefficients.
        {"6000.jpg", test::withJpegSize(progressive, 6000, 6000), Kind::OverBudget, 6000, 6000},
        {"interlaced.png", test::pngHeaderOnly(16384, 16384, true), Kind::OverBudget, 16384, 16384},
        // 213 MB of rows.
        {"7300.png", test::pngHeaderOnly(7300, 7300, true), Kind::OverBudget, 7300, 7300},
        {"rows.png", test::pngHeaderOnly(16384, 16384), Kind::Damaged, 0, 0},
        // Decoded at an eighth as it comes, until it ends.
        {"baseline.jpg", test::withJpegSize(test::jpegBytes(gradient(64, 64), 90), 16384, 16384),
         Kind::Damaged, 0, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // The box asks for a small result, about 2 MB at four bytes a pixel, so a refusal has to
        // come from what decoding itself would hold.
        const LoadedPicture loaded = loadPicture(write(c.name, c.bytes), {793, 669});
        ASSERT_TRUE(loaded.failure);
        EXPECT_EQ(loaded.failure->kind, c.kind) << loaded.failure->reason;
        EXPECT_EQ(loaded.failure->width, c.width);
        EXPECT_EQ(loaded.failure->height, c.height);
        if (c.kind == Kind::OverBudget) {
            EXPECT_GT(loaded.failure->neededBytes, PictureMemoryBudget);
            EXPECT_FALSE(loaded.failure->isUsage());
        }
    }
}

TEST_F(PictureFiles, ThePicturesComeInTheirOrderOrNotAtAll) {
    const std::string a = write("a.png", test::pngBytes(gradient(10, 20)));
    const std::string b = write("b.jpg", test::jpegBytes(gradient(30, 5), 90));
    // The same file is chosen twice, so the result must have one image for each choice, not one
    // for each file.
    const std::vector<PictureChoice> good{{a, 0}, {b, 90}, {a, 180}};
    std::vector<QImage> images;
    ASSERT_FALSE(loadPictures(good, images));
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].size(), QSize(10, 20));
    // The 90 and 180 in the choices leave the pixels alone: b stays 30 x 5 instead of 5 x 30, and
    // a chosen with 180 equals a chosen with 0.
    EXPECT_EQ(images[1].size(), QSize(30, 5));
    EXPECT_EQ(images[2], images[0]);

    // The first choice is readable and images still holds three pictures from the call above, so
    // finding it empty afterwards shows that a failure drops both the old contents and what was
    // read before it.
    const std::vector<PictureChoice> bad{{a, 0}, {dir.filePath("gone.png").toStdString(), 90}};
    const auto failure = loadPictures(bad, images);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, bad[1].path);
    EXPECT_TRUE(images.empty());
}

} // namespace
} // namespace kaleido
