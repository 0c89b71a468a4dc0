// The exporter's PNG read back three ways (libpng, Qt, ImageMagick) must be
// the window's picture pixel for pixel, stored as an indexed image with
// exactly the picture's colours; and every way the encoder can fail leaves
// nothing behind.
#include "encodescene.h"
#include "framepainter.h"
#include "picturesettings.h"
#include "pngencoder.h"
#include "scene.h"

#include <gtest/gtest.h>

#include <png.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kaleido {
namespace {

std::unique_ptr<Scene> sceneFor(const ExportSettings& settings) {
    auto scene = std::make_unique<Scene>();
    composeScene(settings, *scene);
    return scene;
}

// A PNG as libpng decodes it: header fields, palette, and the pixels as RGB32.
struct DecodedPng {
    // No PNG colour type is -1, so a header that was not read cannot pass for one.
    int colourType = -1;
    int bitDepth = 0;
    std::vector<QRgb> palette;
    QImage pixels;
};

struct ReadCursor {
    const QByteArray* bytes;
    qsizetype at = 0;
};

// libpng's read callback. png_error does not return but jumps to the setjmp in decodeInto, so the
// copy below runs only when all the bytes asked for are there.
void readFromBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (cursor->at + static_cast<qsizetype>(length) > cursor->bytes->size()) {
        png_error(png, "truncated");
    }
    std::memcpy(data, cursor->bytes->constData() + cursor->at, length);
    cursor->at += static_cast<qsizetype>(length);
}

// Plain data across setjmp; the results go to `out`, built by the caller.
bool decodeInto(const QByteArray& bytes, DecodedPng& out, std::vector<png_byte>& rgb) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{&bytes};
    // An error in any libpng call below comes back here with a nonzero value. The palette and the
    // row buffer belong to the caller, so the jump skips no destructor and their memory is still
    // released.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, readFromBytes);
    png_read_info(png, info);
    // Type, depth and palette are read before the expansion is set up: after png_read_update_info
    // the getters describe the expanded rows, and an indexed file would no longer show as one.
    out.colourType = png_get_color_type(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    png_colorp entries = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &entries, &count) != 0) {
        for (int i = 0; i < count; ++i) {
            out.palette.push_back(qRgb(entries[i].red, entries[i].green, entries[i].blue));
        }
    }
    png_set_expand(png); // palette to RGB, whatever the bit depth
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Three bytes a pixel, which is what a palette without transparency expands to. The product is
    // taken in size_t so that it cannot wrap at 32 bits.
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3, nullptr);
    }
    png_read_end(png, nullptr);
    // Only the size is set here; decodeWithLibpng fills in the pixels from `rgb`.
    out.pixels = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Runs decodeInto and then copies its packed RGB bytes into the image, outside the function that
// holds the setjmp. A file libpng rejects gives nullopt.
std::optional<DecodedPng> decodeWithLibpng(const QByteArray& bytes) {
    DecodedPng decoded;
    std::vector<png_byte> rgb;
    if (!decodeInto(bytes, decoded, rgb)) {
        return std::nullopt;
    }
    const int width = decoded.pixels.width();
    for (int y = 0; y < decoded.pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(decoded.pixels.scanLine(y));
        const png_byte* in = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            // qRgb sets alpha to 255, as an RGB32 image expects of its unused byte.
            line[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
        }
    }
    return decoded;
}

// ImageMagick's reading of the file as raw RGB, or nullopt without `convert`.
std::optional<QImage> decodeWithImageMagick(const QByteArray& bytes, int width, int height) {
#ifdef _WIN32
    // Windows' own convert.exe converts file systems; ImageMagick is magick there.
    const QString convert = QStandardPaths::findExecutable("magick");
#else
    const QString convert = QStandardPaths::findExecutable("convert");
#endif
    // No program is not a failure: the caller skips the comparison. That differs from the null
    // image returned below for output of the wrong size, which compares unequal to the picture and
    // fails the test.
    if (convert.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    // Reads the PNG from standard input and writes bare samples, one byte each, to standard
    // output.
    process.start(convert, {"png:-", "-depth", "8", "rgb:-"});
    process.write(bytes);
    // Closing the channel is the end of file for the program, which could otherwise wait for more
    // input until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    const QByteArray rgb = process.readAllStandardOutput();
    QImage image(width, height, QImage::Format_RGB32);
    if (rgb.size() != qsizetype{3} * width * height) {
        return QImage();
    }
    const auto* in = reinterpret_cast<const unsigned char*>(rgb.constData());
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // `in` is not reset for each row, because raw RGB has no padding between rows; the image's
        // own lines are fetched by scanLine.
        for (int x = 0; x < width; ++x, in += 3) {
            line[x] = qRgb(in[0], in[1], in[2]);
        }
    }
    return image;
}

struct PictureCase {
    const char* name;
    ExportSettings settings;
};

// GoogleTest finds this by the argument's namespace and so prints a failing case by name instead
// of as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// Settings without a parameter here keep their defaults. All six arguments have one type, so a
// swapped pair still compiles: with(12, 60, 100, 8, 311, 97) is count 12, elevation 60, turn 100,
// zoom 8, 311 by 97 pixels.
ExportSettings with(std::int32_t count, std::int32_t elevation, std::int32_t turn,
                    std::int32_t zoom, std::int32_t width, std::int32_t height) {
    ExportSettings s;
    s.count = count;
    s.elevation = elevation;
    s.turn = turn;
    s.zoom = zoom;
    s.width = width;
    s.height = height;
    return s;
}

// Palettes of 2 colours (1 bit), up to 16 (4 bits) and more (8 bits); small,
// odd and design sizes; faces cut by the edge and zoomed far in.
const PictureCase PictureCases[] = {
    {"start picture", ExportSettings{}},
    {"no tetrahedra, white and navy only", with(0, 60, 0, 0, 40, 30)},
    {"six tetrahedra", with(6, 45, 17, 0, 320, 240)},
    {"eight, seen from above", with(8, 90, 33, 0, 793, 669)},
    {"twenty, from below", with(20, -30, 271, 0, 500, 700)},
    {"one pixel", with(12, 60, 0, 0, 1, 1)},
    {"one row", with(12, 60, 5, 0, 801, 1)},
    {"one column", with(12, 60, 5, 0, 1, 677)},
    {"cut by the edges", with(12, 60, 100, 8, 311, 97)},
    {"zoomed far in", with(14, 20, 200, 60, 257, 255)},
    {"zoomed far out", with(12, 60, 0, -40, 64, 64)},
};

class PngMatchesPicture : public ::testing::TestWithParam<PictureCase> {};

// Paints and encodes the same scene, then compares the PNG with the painted picture. libpng comes
// first, as it alone shows how the file is stored; Qt and ImageMagick then check the pixels
// independently of the helper above.
TEST_P(PngMatchesPicture, ReadBackByEveryDecoder) {
    const auto scene = sceneFor(GetParam().settings);
    const QImage picture = paintFrame(scene->frame);
    ASSERT_FALSE(picture.isNull());
    const QByteArray png = encodeScene(OutputFormat::Png, *scene);
    ASSERT_FALSE(png.isEmpty());

    const std::optional<DecodedPng> decoded = decodeWithLibpng(png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->colourType, PNG_COLOR_TYPE_PALETTE);
    // Vectors are compared, so the palette's order counts as well as its colours.
    EXPECT_EQ(decoded->palette, pictureColours(scene->frame));
    const int colours = static_cast<int>(decoded->palette.size());
    // The smallest depth that can number the palette: 2 colours take 1 bit, 3 or 4 take 2, 5 to 16
    // take 4, and more take 8.
    EXPECT_EQ(decoded->bitDepth, colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8);
    EXPECT_EQ(decoded->pixels, picture);

    // Qt may load an indexed file in an indexed format, and images of different formats do not
    // compare equal, hence the conversion.
    const QImage byQt = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(byQt, picture);

    const std::optional<QImage> byImageMagick =
        decodeWithImageMagick(png, picture.width(), picture.height());
    if (byImageMagick) {
        EXPECT_EQ(*byImageMagick, picture);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngMatchesPicture, ::testing::ValuesIn(PictureCases),
                         [](const auto& param) {
                             std::string name;
                             // GoogleTest accepts no spaces or commas in these names, so "eight,
                             // seen from above" becomes "eight__seen_from_above". The names must
                             // still differ after this. The cast is there because isalnum is
                             // undefined for a negative char.
                             for (const char c : std::string(param.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(PngEncoder, EveryFilterAndLevelGivesThePicture) {
    const auto scene = sceneFor(with(12, 60, 40, 0, 200, 150));
    const QImage picture = paintFrame(scene->frame);
    // Five filters, three levels and two strategies make 30 runs. They may change the file's bytes
    // but not the pixels read back.
    for (int filter = 0; filter <= 4; ++filter) {
        for (const int level : {0, 1, 9}) {
            for (const int strategy : {0, 3}) {
                SCOPED_TRACE("filter " + std::to_string(filter) + ", level " +
                             std::to_string(level) + ", strategy " + std::to_string(strategy));
                QByteArray png;
                std::string error;
                ASSERT_EQ(encodeIndexedPng(picture, pictureColours(scene->frame), png, error,
                                           {filter, level, strategy}),
                          PngOutcome::Written)
                    << error;
                EXPECT_EQ(decodeWithLibpng(png)->pixels, picture);
            }
        }
    }
}

// A picture with the palette that covers it, so the tests below can spoil one of the two and keep
// the other valid.
struct Fixture {
    QImage picture;
    std::vector<QRgb> colours;
};

Fixture startPicture() {
    const auto scene = sceneFor(ExportSettings{});
    return {paintFrame(scene->frame), pictureColours(scene->frame)};
}

TEST(PngEncoder, FailsWithoutOutputOnPicturesItCannotStore) {
    const Fixture f = startPicture();
    // A copy, as the other cases need the picture intact. The pixel must lie inside the default
    // picture: setPixel leaves an image unchanged when the position is outside it, and the case
    // would then encode without an error.
    QImage stray = f.picture.copy();
    stray.setPixel(400, 300, qRgb(255, 0, 0));
    // One more than a PNG palette can hold. The entries are all alike, so it is their number that
    // is refused.
    std::vector<QRgb> tooMany(257, qRgb(1, 2, 3));
    struct Case {
        const char* name;
        QImage image;
        std::vector<QRgb> colours;
        std::string error;
    };
    const Case cases[] = {
        {"a colour outside the palette", stray, f.colours,
         "the picture holds a colour outside the PNG palette"},
        {"no picture", QImage(), f.colours, "no picture to encode"},
        {"an empty palette", f.picture, {}, "a PNG palette holds 1 to 256 colours"},
        {"257 colours", f.picture, tooMany, "a PNG palette holds 1 to 256 colours"},
        {"an 8-bit picture", f.picture.convertToFormat(QImage::Format_Grayscale8), f.colours,
         "no picture to encode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with content, so an empty result shows that the encoder cleared it and did not
        // merely leave it untouched.
        QByteArray png("left over");
        std::string error;
        EXPECT_EQ(encodeIndexedPng(c.image, c.colours, png, error), PngOutcome::Failed);
        EXPECT_TRUE(png.isEmpty());
        EXPECT_EQ(error, c.error);
    }
}

TEST(PngEncoder, ARaisedStopEndsTheRunWithoutOutput) {
    const Fixture f = startPicture();
    // Already raised before the call, so the run has to end without a byte kept.
    std::atomic<bool> stop{true};
    QByteArray png("left over");
    std::string error;
    EXPECT_EQ(encodeIndexedPng(f.picture, f.colours, png, error, {}, &stop), PngOutcome::Stopped);
    EXPECT_TRUE(png.isEmpty());
    // The same call with the flag lowered succeeds, which shows that the flag alone ended the
    // first run.
    stop = false;
    EXPECT_EQ(encodeIndexedPng(f.picture, f.colours, png, error, {}, &stop), PngOutcome::Written);
    EXPECT_FALSE(png.isEmpty());
}

// The stop is seen between rows: raised by the sink after the first bytes,
// it ends the run long before the last row.
TEST(PngEncoder, AStopDuringTheRunIsSeenAtTheNextRow) {
    const Fixture f = startPicture();
    std::atomic<bool> stop{false};
    std::size_t received = 0;
    // Accepts what it is given, so the run can end early only through the flag and not as a failed
    // output.
    const PngSink raiseStop = [&](const char*, std::size_t size) {
        received += size;
        stop = true;
        return true;
    };
    std::string error;
    EXPECT_EQ(encodeIndexedPng(f.picture, f.colours, raiseStop, error, {}, &stop),
              PngOutcome::Stopped);
    // A full run of the same picture gives the size to measure against: fewer bytes must have
    // reached the sink than the finished file has.
    QByteArray whole;
    ASSERT_EQ(encodeIndexedPng(f.picture, f.colours, whole, error), PngOutcome::Written);
    EXPECT_LT(received, static_cast<std::size_t>(whole.size()));
}

// A sink that refuses or throws is left by libpng's longjmp: the failure is
// reported, nothing unwinds through libpng, and nothing leaks (the sanitizer
// build checks that).
TEST(PngEncoder, ASinkThatFailsIsReported) {
    const Fixture f = startPicture();
    struct Case {
        const char* name;
        // Counted from 1: with 3, two calls succeed and the third fails.
        int failAtCall;
        int how; // 0 refuse, 1 bad_alloc, 2 another exception
        std::string error;
    };
    // Only bad_alloc has a message of its own. A refusal and any other exception read the same, so
    // the text "disk gone" does not reach the error.
    const Case cases[] = {
        {"refuses the signature", 1, 0, "the output failed"},
        {"refuses later", 3, 0, "the output failed"},
        {"out of memory", 2, 1, "out of memory"},
        {"throws something else", 2, 2, "the output failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // The count goes up before the test, so `calls` includes the failing call itself. If the
        // encoder called again after the failure, the count would pass failAtCall and the last
        // check would fail.
        const PngSink sink = [&](const char*, std::size_t) {
            if (++calls < c.failAtCall) {
                return true;
            }
            if (c.how == 1) {
                throw std::bad_alloc();
            }
            if (c.how == 2) {
                throw std::runtime_error("disk gone");
            }
            return false;
        };
        std::string error;
        EXPECT_EQ(encodeIndexedPng(f.picture, f.colours, sink, error), PngOutcome::Failed);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(calls, c.failAtCall); // nothing written after the failure
    }
}

} // namespace
} // namespace kaleido
