// PNG files that libpng itself refuses, and one too large for the memory,
// through the real program: whatever the decoder thinks of a file ends in
// the exporter's one line, and a picture that does not fit is told from a
// damaged one. Nothing runs on Windows.
#include "picturefiles.h"
#include "picturefolder.h"
#include "shellrun.h"

#include <gtest/gtest.h>

#include <QFile>

#include <zlib.h>

#include <string>
#include <vector>

namespace kaleido {
namespace {

// The defaults describe a valid picture of 8 by 8 pixels. A test changes just the fields it needs,
// so the reason for a refusal stays clear.
struct Header {
    std::uint32_t width = 8;
    std::uint32_t height = 8;
    char depth = 8;
    char colour = 2; // RGB
    char interlace = 0;
};

// The order and widths are those of PNG's IHDR chunk: two 32-bit numbers with the high byte first,
// then five single bytes, 13 in all.
QByteArray headerChunk(const Header& h) {
    QByteArray data;
    test::appendBigEndian(data, h.width);
    test::appendBigEndian(data, h.height);
    data += h.depth;
    data += h.colour;
    data += '\0'; // deflate
    data += '\0'; // adaptive filters
    data += h.interlace;
    return data;
}

// `rawBytes` zero bytes (filter bytes and pixels alike), deflated in pieces.
QByteArray deflatedZeros(std::uint64_t rawBytes) {
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    // One block of 1 MiB is fed again for every piece, so that half a gigabyte of pixels never has
    // to be held in memory uncompressed.
    const std::vector<unsigned char> zeros(std::size_t{1} << 20, 0);
    std::vector<unsigned char> out(std::size_t{1} << 16);
    QByteArray deflated;
    for (std::uint64_t left = rawBytes;;) {
        const auto piece = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
        left -= piece;
        // zlib declares its input pointer without const by default, though deflate does not write
        // through it.
        z.next_in = const_cast<unsigned char*>(zeros.data());
        z.avail_in = piece;
        // The stream is finished with the last piece only. For 0 bytes the first piece is already
        // the last, and a valid empty stream results.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        // A full output buffer means that more may be waiting, so deflate is called again with the
        // same input. After the last piece the loop goes on until zlib reports the end of the
        // stream; stopping sooner would cut off its tail.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            result = deflate(&z, flush);
            deflated.append(reinterpret_cast<const char*>(out.data()),
                            static_cast<qsizetype>(out.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        if (left == 0) {
            break;
        }
    }
    deflateEnd(&z);
    return deflated;
}

// Header and pixel data are not checked against each other, which lets the tests combine ones that
// do not fit. The extra chunks go between IHDR and IDAT.
QByteArray pngOf(const Header& h, const QByteArray& idat, const QByteArray& before = {}) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    test::appendChunk(out, "IHDR", headerChunk(h));
    out += before;
    test::appendChunk(out, "IDAT", idat);
    test::appendChunk(out, "IEND", {});
    return out;
}

QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray out;
    test::appendChunk(out, type, data);
    return out;
}

// The bytes an interlaced picture's seven passes hold.
std::uint64_t interlacedBytes(std::uint64_t width, std::uint64_t height, std::uint64_t pixelBytes) {
    // Where each of the seven passes starts and how far it steps, as {x, y}.
    constexpr int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    constexpr int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    std::uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        // Rounds up the number of columns a pass touches. For width 1 and pass 2, 1 - 4 + 8 - 1 =
        // 4, and 4 / 8 = 0; the unsigned difference wraps below zero, but adding the step brings
        // it back.
        const std::uint64_t w = (width - start[p][0] + step[p][0] - 1) / step[p][0];
        const std::uint64_t h = (height - start[p][1] + step[p][1] - 1) / step[p][1];
        if (w > 0 && h > 0) {
            // Each row of a pass has a filter byte before its pixels. A pass without columns or
            // rows has no bytes at all, hence the condition above.
            total += h * (1 + w * pixelBytes);
        }
    }
    return total;
}

class PictureDecoders : public test::PictureFolder {
protected:
    Shell exportWith(const std::string& picture, const std::string& limit = {}) const {
        const std::string run = quoted(KALEIDO_EXPORTER_PATH) + " -q --picture " + quoted(picture) +
                                " -o " + quoted(dir.filePath("ring.png").toStdString());
        // The limit, in KiB, is set inside the command's own shell and so does not touch the test.
        // With && the program does not run if the limit cannot be set.
        return shell(limit.empty() ? run : "ulimit -v " + limit + " && exec " + run);
    }
};

TEST_F(PictureDecoders, WhatLibpngRefusesIsSaidInOneLine) {
#ifdef _WIN32
    GTEST_SKIP() << "runs the program through a POSIX shell";
#endif
    const Header rgb;
    const QByteArray rows = deflatedZeros(8 * (1 + 8 * 3));
    Header badDepth;
    badDepth.depth = 3;
    Header palette;
    palette.colour = 3;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each file breaks one rule: data that is no zlib stream, an unknown chunk whose capital first
    // letter marks it as critical, a bit depth PNG does not have, a palette picture without a
    // palette, and 5 bytes of pixels where 8 * 25 = 200 are needed.
    const std::vector<Case> table{
        {"zlib.png", pngOf(rgb, QByteArray("\x12\x34\x56\x78 not deflate", 17))},
        {"critical.png", pngOf(rgb, rows, chunk("ZZZZ", "?"))},
        {"depth.png", pngOf(badDepth, rows)},
        {"no-palette.png", pngOf(palette, deflatedZeros(8 * 9))},
        {"short-rows.png", pngOf(rgb, deflatedZeros(5))},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.bytes);
        const Shell run = exportWith(path);
        EXPECT_EQ(run.status, 2);
        const std::string line =
            "kaleidozyklus-export: picture '" + path + "' is not a readable PNG file: ";
        EXPECT_EQ(run.output.substr(0, line.size()), line) << run.output;
        // The first newline must be the last character, which allows exactly one line.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
        EXPECT_EQ(run.output.find("libpng"), std::string::npos) << run.output;
    }
    // None of the refused pictures may leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("ring.png")));
}

// An address-space limit cannot coexist with the sanitizers' shadow memory.
TEST_F(PictureDecoders, AValidPictureTooLargeForTheMemorySaysSo) {
#if defined(_WIN32) || defined(KALEIDO_SANITIZED)
    GTEST_SKIP() << "needs a POSIX shell and no sanitizers";
#endif
    // 16-bit grey, interlaced: all its rows are needed at once, 1 GiB as 8-bit RGBA.
    Header huge;
    huge.width = 16384;
    huge.height = 16384;
    huge.depth = 16;
    huge.colour = 0;
    huge.interlace = 1;
    // The seven passes hold 16384 * 16384 * 2 bytes of pixels and 30720 filter bytes, 536901632 in
    // all. Being zeros, they shrink to a small file.
    const std::string path =
        write("huge.png", pngOf(huge, deflatedZeros(interlacedBytes(16384, 16384, 2))));
    // 600000 KiB is about 586 MiB: room for the program to start, but not for the 1 GiB of decoded
    // pixels.
    const Shell run = exportWith(path, "600000");
    // Status 1 tells a lack of memory from a damaged picture, which ends with 2 in the test above.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "kaleidozyklus-export: cannot read picture '" + path + "': out of memory\n");
}

} // namespace
} // namespace kaleido
