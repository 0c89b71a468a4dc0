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
    // 16-bit grey, interlaced: all its rows are needed at once, 1 GiB as
    // 8-bit RGBA, refused from its header; 7000x7000 fits the budget for
    // reading a picture, but not the memory of this run.
    Header huge;
    huge.width = 16384;
    huge.height = 16384;
    huge.depth = 16;
    huge.colour = 0;
    huge.interlace = 1;
    Header large = huge;
    large.width = 7000;
    large.height = 7000;
    struct Case {
        const char* name;
        Header header;
        const char* limit;
        std::string said; // after the name
    };
    // What it would take is 1 GiB and a few MiB that the reader's own share sets.
    const std::vector<Case> table{
        {"huge.png", huge, "600000",
         " is too large: reading its 16384x16384 pixels would take 103"},
        {"large.png", large, "250000", ": out of memory\n"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const Header& h = c.header;
        const std::string path =
            write(c.name, pngOf(h, deflatedZeros(interlacedBytes(h.width, h.height, 2))));
        const Shell run = exportWith(path, c.limit);
        EXPECT_EQ(run.status, 1);
        const std::string name = "picture '" + path + "'";
        std::string line = "kaleidozyklus-export: ";
        line += c.said.front() == ':' ? "cannot read " : "";
        line += name;
        line += c.said;
        EXPECT_EQ(run.output.substr(0, line.size()), line);
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    }
}

// Bad pictures of every sort under a limit far below what trusting their
// headers would take: each ends in one line or in a picture, never in an
// abort, a crash or gigabytes. Under the sanitizers, which cannot have the
// limit, the same files are checked for what the decoders touch.
TEST_F(PictureDecoders, ABatteryOfBadPicturesEndsInOneLineOrAPicture) {
#ifdef _WIN32
    GTEST_SKIP() << "runs the program through a POSIX shell";
#endif
#ifdef KALEIDO_SANITIZED
    const std::string limit;
#else
    const std::string limit = "600000";
#endif
    const QImage small = test::gradient(40, 30);
    const QByteArray jpeg = test::jpegBytes(small, 90);
    const QByteArray png = test::pngBytes(small);
    Header wide;
    wide.width = 16384;
    wide.height = 16384;
    Header tall;
    tall.width = 1;
    tall.height = 16384;
    Header line;
    line.width = 1;
    line.height = 65535;
    Header tiny;
    tiny.width = 1;
    tiny.height = 1;
    Header palette;
    palette.colour = 3;
    Header interlacedBomb = wide;
    interlacedBomb.interlace = 1;
    QByteArray twelveBit = jpeg;
    twelveBit[twelveBit.indexOf(QByteArray("\xFF\xC0", 2)) + 4] = 12;
    QByteArray badHeaderSum = png;
    badHeaderSum[29] = static_cast<char>(badHeaderSum[29] ^ 1);
    // An animated PNG's chunks, which a still reader passes over.
    QByteArray animation;
    test::appendBigEndian(animation, 2);
    test::appendBigEndian(animation, 0);
    const QByteArray rgbRows = deflatedZeros(8 * (1 + 8 * 3));
    // A palette PNG whose pixels point past its two colours.
    const QByteArray twoColours = chunk("PLTE", QByteArray("\xFF\x00\x00\x00\x00\xFF", 6));
    QByteArray pastPalette;
    for (int y = 0; y < 8; ++y) {
        pastPalette += QByteArray(1, '\0') + QByteArray(8, '\xC8');
    }
    const QByteArray deflatedPast = [&] {
        QByteArray out(
            static_cast<qsizetype>(compressBound(static_cast<uLong>(pastPalette.size()))), '\0');
        uLongf size = static_cast<uLongf>(out.size());
        compress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(pastPalette.constData()),
                 static_cast<uLong>(pastPalette.size()));
        out.resize(static_cast<qsizetype>(size));
        return out;
    }();
    // A zTXt chunk that would inflate to 256 MiB.
    const QByteArray textBomb =
        chunk("zTXt", QByteArray("Comment\0\0", 9) + deflatedZeros(std::uint64_t{256} << 20));
    // A progressive JPEG whose last scan comes 1100 times over.
    const QByteArray progressive = test::jpegBytes(small, 90, JCS_RGB, {}, true);
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = progressive.size() - 2;
    const QByteArray endlessScans = progressive.left(end) +
                                    progressive.mid(lastScan, end - lastScan).repeated(1100) +
                                    progressive.right(2);
    struct Case {
        const char* name;
        QByteArray bytes;
        int status;
        const char* said; // a part of the one line; nothing when it is read
    };
    const std::vector<Case> table{
        {"bomb.jpg", test::progressiveJpegBomb(), 1, "is too large: reading its 16384x16384"},
        {"interlaced-bomb.png", pngOf(interlacedBomb, deflatedZeros(1000)), 1,
         "is too large: reading its 16384x16384"},
        {"rows-end-early.png", pngOf(wide, deflatedZeros(std::uint64_t{1} << 24)).chopped(40000), 2,
         "it ends inside its IDAT chunk"},
        {"rows-missing.png", pngOf(wide, deflatedZeros(1000)), 2, "is not a readable PNG file"},
        {"baseline-ends-early.jpg", test::withJpegSize(jpeg, 16384, 16384), 2,
         "is not a readable JPEG file"},
        {"cut.jpg", jpeg.left(jpeg.size() / 2), 2, "is not a readable JPEG file"},
        {"cut-in-header.jpg", jpeg.left(40), 2, "is not a readable JPEG file"},
        {"cut.png", png.left(png.size() - 20), 2, "is not a readable PNG file: it ends"},
        {"signature-only.png", png.left(8), 2, "it ends before its last chunk"},
        {"header-sum.png", badHeaderSum, 2, "its IHDR chunk is damaged"},
        {"zero.jpg", test::withJpegSize(jpeg, 0, 30), 2, "has no pixels"},
        {"1x65535.png", pngOf(line, rgbRows), 2, "is 1x65535 pixels, more than 16384 a side"},
        {"twelve-bit.jpg", twelveBit, 2, "is not a readable JPEG file"},
        {"endless-scans.jpg", endlessScans, 2, "it has more than 1000 scans"},
        {"grey.jpg", test::jpegBytes(small, 90, JCS_GRAYSCALE), 0, ""},
        {"cmyk.jpg", test::jpegBytes(small, 90, JCS_CMYK), 0, ""},
        {"1x1.png", pngOf(tiny, deflatedZeros(1 + 3)), 0, ""},
        {"1x16384.png", pngOf(tall, deflatedZeros(16384 * (1 + 3))), 0, ""},
        {"animated.png", pngOf(Header{}, rgbRows, chunk("acTL", animation)), 0, ""},
        {"past-palette.png", pngOf(palette, deflatedPast, twoColours), 0, ""},
        {"text-bomb.png", pngOf(Header{}, rgbRows, textBomb), 0, ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.bytes);
        const Shell run = exportWith(path, limit);
        EXPECT_EQ(run.status, c.status) << run.output;
        if (c.status == 0) {
            EXPECT_EQ(run.output, "");
        } else {
            EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
        }
    }
}

} // namespace
} // namespace kaleido
