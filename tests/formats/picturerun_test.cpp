// A run of frames with a picture on them, written with the picture palette
// and read back by giflib: the drawing's colours come back as they were,
// the picture's close to them.
#include "picturepalette.h"

#include <QImage>
#include <QPainter>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr int Width = 120;
constexpr int Height = 90;
// paintedFrame() reads entry 20 of the palette this count selects, so the count must give at least
// 21 colours.
constexpr std::int32_t Faces = 48;

// Red climbs by about 4 per column and green by 5 per row, so at 60 x 40 every pixel has a colour
// of its own. That makes 2400 colours, far more than the 256 a GIF table can hold, and the palette
// has to approximate.
QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           qRgb((x * 255) / width, 40 + (y * 200) / height,
                                ((x + y) * 255) / (width + height)));
        }
    }
    return image;
}

// The drawing's colours around a picture that moves from frame to frame.
QImage paintedFrame(int k, const QImage& picture, const std::vector<QRgb>& exact) {
    QImage frame(Width, Height, QImage::Format_RGB32);
    frame.fill(exact[0]);
    QPainter painter(&frame);
    painter.fillRect(5, 5, 100, 70, QColor::fromRgb(exact[1]));
    painter.fillRect(8, 8, 94, 64, QColor::fromRgb(exact[20]));
    // For k = 0 to 2 the picture's corner goes from (12, 14) to (24, 20), so a 60 x 40 picture
    // reaches x = 84 and y = 60 at most. It stays inside the inner rectangle, which ends at 102
    // and 72, and each move uncovers pixels that must return to exact[20].
    painter.drawImage(12 + 6 * k, 14 + 3 * k, picture);
    return frame;
}

// Lets unique_ptr release the decoder on each way out of playBack(), the failed read included.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

struct Reader {
    const QByteArray* bytes;
    qsizetype at = 0;
};

// Near the end it hands over what is left: with 10 bytes remaining, a request for 255 gets 10, and
// the next gets 0. giflib takes a short count as a failed read, so a truncated stream makes
// DGifSlurp() fail.
int readBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const int n = static_cast<int>(std::min<qsizetype>(length, reader->bytes->size() - reader->at));
    std::memcpy(data, reader->bytes->constData() + reader->at, static_cast<std::size_t>(n));
    reader->at += n;
    return n;
}

// Each frame as a viewer shows it: drawn over the one before, its
// transparent pixels letting that one through.
std::vector<QImage> playBack(const QByteArray& bytes, int& tableSize) {
    Reader reader{&bytes};
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &error));
    // Colours are looked up in the global table alone, so a stream without one counts as
    // unreadable. The empty result leaves tableSize untouched.
    if (!gif || DGifSlurp(gif.get()) != GIF_OK || gif->SColorMap == nullptr) {
        return {};
    }
    tableSize = gif->SColorMap->ColorCount;
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    std::vector<QImage> frames;
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        GraphicsControlBlock control{};
        // For a frame without a control block giflib reports -1 as the transparent colour, which
        // no index equals, so all its pixels are drawn.
        DGifSavedExtensionToGCB(gif.get(), f, &control);
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index != control.TransparentColor) {
                    const GifColorType c = gif->SColorMap->Colors[index];
                    canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
                }
            }
        }
        frames.push_back(canvas.copy());
    }
    return frames;
}

TEST(PictureRun, PlaysBackTheDrawingExactlyAndThePictureClosely) {
    const QImage picture = photoLike(60, 40);
    const std::vector<QRgb> exact = paletteForFaceCount(Faces).colours;
    const QImage pictures[] = {picture};
    const GifPalette palette = gifPaletteForRun(Faces, pictures);

    QByteArray bytes;
    GifStream stream(
        [&bytes](std::string_view b) {
            bytes.append(b.data(), static_cast<qsizetype>(b.size()));
            return true;
        },
        Width, Height, palette);
    std::string error;
    ASSERT_TRUE(stream.begin(error)) << error;
    std::vector<QImage> painted;
    std::vector<std::uint8_t> previous;
    for (int k = 0; k < 3; ++k) {
        painted.push_back(paintedFrame(k, picture, exact));
        std::vector<std::uint8_t> current;
        ASSERT_TRUE(indexImage(painted.back(), palette, current));
        // The first frame has no predecessor and passes null; later ones pass the indices kept at
        // the end of the previous round.
        const auto frame =
            encodeGifFrame(current, k > 0 ? &previous : nullptr, Width, Height, palette);
        ASSERT_TRUE(frame.has_value());
        ASSERT_TRUE(stream.addFrame(*frame, 4, error)) << error;
        previous = std::move(current);
    }
    ASSERT_TRUE(stream.finish(error)) << error;

    int tableSize = 0;
    const std::vector<QImage> shown = playBack(bytes, tableSize);
    // Also catches a failed playBack(), whose empty result would otherwise skip the loop below
    // unnoticed.
    ASSERT_EQ(shown.size(), painted.size());
    EXPECT_EQ(tableSize, 256);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        SCOPED_TRACE(k);
        double total = 0.0;
        int most = 0;
        int wrongExact = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const QRgb want = painted[k].pixel(x, y);
                const QRgb got = shown[k].pixel(x, y);
                // Sorted by colour, not by place: a picture pixel that happens to equal a drawing
                // colour must come back unchanged too.
                if (std::find(exact.begin(), exact.end(), want) != exact.end()) {
                    wrongExact += want != got ? 1 : 0;
                    continue;
                }
                for (const int d : {qRed(want) - qRed(got), qGreen(want) - qGreen(got),
                                    qBlue(want) - qBlue(got)}) {
                    total += std::abs(d);
                    most = std::max(most, std::abs(d));
                }
            }
        }
        EXPECT_EQ(wrongExact, 0);
        // The mean is taken over the picture's 3 x 60 x 40 = 7200 channel values, not the whole
        // frame's, so the exact surroundings do not dilute it.
        EXPECT_LT(total / (3.0 * picture.width() * picture.height()), 5.0);
        EXPECT_LE(most, 24);
    }
}

} // namespace
} // namespace kaleido
