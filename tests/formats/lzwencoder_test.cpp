// The LZW encoder against giflib's own: the same sub-blocks, byte for byte,
// for pictures that reach each of its turns (the code width growing, the
// table full and cleared, blocks of exactly 255 bytes, runs across rows).
#include "lzwencoder.h"

#include <QByteArray>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// The write callback for giflib, which hands back the array given to EGifOpen as UserData.
// Returning the full length tells giflib that the write succeeded.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// The read position over bytes it does not own; the array must outlive the giflib handle that
// reads through it.
struct Reader {
    const QByteArray* bytes;
    qsizetype at = 0;
};

// Gives out no more than is left and moves on by that much. At the end it returns 0, a short read
// that giflib reports as an error.
int readBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const int n = static_cast<int>(std::min<qsizetype>(reader->bytes->size() - reader->at, length));
    std::memcpy(data, reader->bytes->constData() + reader->at, static_cast<std::size_t>(n));
    reader->at += n;
    return n;
}

// What giflib writes for the pixels as a one-image GIF, its sub-blocks taken
// back out by giflib's reader.
QByteArray giflibBlocks(std::vector<GifPixelType> pixels, int width, int bitsPerPixel) {
    // The pixel count must be a whole multiple of the width; a partial last row would be left out.
    const int height = static_cast<int>(pixels.size()) / width;
    QByteArray file;
    int code = 0;
    GifFileType* out = EGifOpen(&file, appendBytes, &code);
    // giflib accepts only a power of two as the map's size and derives the bits per pixel from it.
    // The colours themselves don't reach the compressed data, so all may be black.
    std::vector<GifColorType> entries(std::size_t{1} << bitsPerPixel, GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
    EXPECT_EQ(EGifPutScreenDesc(out, width, height, 8, 0, map), GIF_OK);
    // Without a map of its own the image takes its bits per pixel from the screen's map.
    EXPECT_EQ(EGifPutImageDesc(out, 0, 0, width, height, false, nullptr), GIF_OK);
    for (int y = 0; y < height; ++y) {
        // giflib masks the line in place, which is why the pixels come in as a copy: the caller's
        // stay as they were.
        EXPECT_EQ(EGifPutLine(out, pixels.data() + static_cast<std::size_t>(y) * width, width),
                  GIF_OK);
    }
    // Closing writes the end of the file, so the bytes are complete only from here on.
    EXPECT_EQ(EGifCloseFile(out, &code), GIF_OK);
    GifFreeMapObject(map);

    Reader reader{&file};
    GifFileType* in = DGifOpen(&reader, readBytes, &code);
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    // giflib's reader has to learn the record's type before it can read the image's description.
    EXPECT_EQ(DGifGetRecordType(in, &record), GIF_OK);
    EXPECT_EQ(DGifGetImageDesc(in), GIF_OK);
    QByteArray blocks;
    int codeSize = 0;
    GifByteType* block = nullptr;
    EXPECT_EQ(DGifGetCode(in, &codeSize, &block), GIF_OK);
    // A null block marks the zero byte that ends the image data. Neither it nor the code size is
    // collected, so the encoder under test must write neither.
    while (block != nullptr) {
        // The first byte is the block's length, kept along with the data: a full block of 255 adds
        // 256 bytes. The copy is made before the next call reuses giflib's buffer.
        blocks.append(reinterpret_cast<const char*>(block), block[0] + 1);
        EXPECT_EQ(DGifGetCodeNext(in, &block), GIF_OK);
    }
    DGifCloseFile(in, &code);
    return blocks;
}

// Feeds the encoder row by row, as a picture would be, though strings may run on from one call to
// the next. The last codes are sure to be in the array only after finish, and the pixels must fill
// whole rows.
QByteArray ourBlocks(const std::vector<std::uint8_t>& pixels, int width, int bitsPerPixel) {
    QByteArray blocks;
    LzwEncoder lzw(bitsPerPixel, blocks);
    for (std::size_t at = 0; at < pixels.size(); at += static_cast<std::size_t>(width)) {
        lzw.add(pixels.data() + at, static_cast<std::size_t>(width));
    }
    lzw.finish();
    return blocks;
}

struct PictureCase {
    const char* name;
    int width;
    int height;
    int bitsPerPixel;
    // Fills the picture's pixels, from a generator seeded the same each time.
    std::function<void(std::vector<std::uint8_t>&, std::mt19937&)> fill;
};

TEST(LzwEncoder, WritesGiflibsBytes) {
    // Makes a filler for the whole picture out of a function for one pixel. The function pointer
    // is captured by value, so the filler outlives this call.
    const auto each = [](std::uint8_t (*pixel)(std::size_t i, std::mt19937 & random)) {
        return [pixel](std::vector<std::uint8_t>& pixels, std::mt19937& random) {
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                pixels[i] = pixel(i, random);
            }
        };
    };
    const PictureCase cases[] = {
        {"one pixel", 1, 1, 1, each([](std::size_t, std::mt19937&) { return std::uint8_t{1}; })},
        {"one colour, the table filled by runs and cleared", 793, 669, 6,
         each([](std::size_t, std::mt19937&) { return std::uint8_t{3}; })},
        {"noise in two colours", 200, 150, 1,
         each([](std::size_t, std::mt19937& r) { return static_cast<std::uint8_t>(r() & 1u); })},
        {"noise in 16 colours, several clears", 300, 200, 4,
         each([](std::size_t, std::mt19937& r) { return static_cast<std::uint8_t>(r() % 16u); })},
        {"noise in 256 colours", 257, 131, 8,
         each([](std::size_t, std::mt19937& r) { return static_cast<std::uint8_t>(r()); })},
        {"runs of random colours and lengths across rows", 97, 400, 6,
         [](std::vector<std::uint8_t>& pixels, std::mt19937& r) {
             // The inner loop does the counting. A run has 1 to 300 pixels, so the outer loop
             // always moves on, and many runs cross rows of 97; the second condition cuts the last
             // one off at the picture's end.
             for (std::size_t i = 0; i < pixels.size();) {
                 const auto colour = static_cast<std::uint8_t>(r() % 51u);
                 for (std::size_t n = 1 + r() % 300u; n > 0 && i < pixels.size(); --n) {
                     pixels[i++] = colour;
                 }
             }
         }},
        {"stripes that repeat, long strings", 640, 480, 3,
         each([](std::size_t i, std::mt19937&) { return static_cast<std::uint8_t>((i / 7) % 8); })},
        {"a ramp of every colour", 256, 64, 8,
         each([](std::size_t i, std::mt19937&) { return static_cast<std::uint8_t>(i); })},
        {"bits above the palette's dropped", 120, 80, 2,
         each([](std::size_t, std::mt19937& r) { return static_cast<std::uint8_t>(r()); })},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded anew for each case, so adding or reordering cases leaves the pixels of the others
        // alone.
        std::mt19937 random(38);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        c.fill(pixels, random);
        const QByteArray ours = ourBlocks(pixels, c.width, c.bitsPerPixel);
        // Both sides get the same raw bytes, even those too large for the palette: at 2 bits per
        // pixel a 7 has to be encoded as 3.
        const QByteArray theirs = giflibBlocks(pixels, c.width, c.bitsPerPixel);
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_TRUE(ours == theirs);
    }
}

TEST(LzwEncoder, LeavesItsTableEmptyForTheThreadsNextPicture) {
    // A picture of many colours, then one of few: the second must not see the
    // first's strings, whatever the table was sized for.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(300 * 100);
    for (std::uint8_t& p : noise) {
        p = static_cast<std::uint8_t>(random());
    }
    const std::vector<std::uint8_t> few(200 * 100, 2);
    // The second round puts the many colours after the few as well, so leftovers would show in
    // either direction.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(ourBlocks(noise, 300, 8) == giflibBlocks(noise, 300, 8));
        EXPECT_TRUE(ourBlocks(few, 200, 2) == giflibBlocks(few, 200, 2));
    }
}

} // namespace
} // namespace kaleido
