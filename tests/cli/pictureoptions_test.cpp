// --picture: how its values are read, the files it refuses and in which
// words, and what the exporter says about the pictures it lays on.
#include "exportrun.h"
#include "facepictures.h"
#include "options.h"
#include "picturefiles.h"
#include "picturefolder.h"
#include "scenepictures.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// The arguments are views and own no text. The tests here pass string literals, which outlive the
// parse.
ParseOutcome parse(std::vector<std::string_view> args) {
    return parseExportArguments(args);
}

TEST(PictureOption, ReadsFilesAndTheirTurns) {
    struct Case {
        std::vector<std::string_view> args;
        std::vector<PictureChoice> pictures;
    };
    const std::vector<Case> table{
        {{"--picture", "sun.png"}, {{"sun.png", 0}}},
        {{"--picture", "a.png", "--picture", "b.jpg", "--picture=c.png", "--picture", "d"},
         {{"a.png", 0}, {"b.jpg", 90}, {"c.png", 180}, {"d", 270}}},
        // A default goes by the picture's place, whatever the others chose.
        {{"--picture", "a.png@45", "--picture", "b.jpg"}, {{"a.png", 45}, {"b.jpg", 90}}},
        {{"--picture", "a.png@-30", "--picture", "b.png@+400"}, {{"a.png", -30}, {"b.png", 400}}},
        {{"--picture", "me@2x.png@0"}, {{"me@2x.png", 0}}},
        {{"--picture", "@@7"}, {{"@", 7}}},
        {{"--picture", "a.png@2147483647"}, {{"a.png", 2147483647}}},
        {{}, {}},
    };
    for (const Case& c : table) {
        std::vector<std::string_view> args = c.args;
        // Every row gets the same output name, so the pictures are all that varies.
        args.insert(args.end(), {"-o", "ring.png"});
        const ParseOutcome parsed = parse(args);
        // Has to stop the test on failure, because the next line reaches into the request.
        ASSERT_TRUE(parsed.request) << parsed.error;
        EXPECT_EQ(parsed.request->settings.pictures, c.pictures) << parsed.error;
    }
}

TEST(PictureOption, RefusesBadValuesInOneLine) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    // What follows the last '@' decides the wording. '2x.png', '' and '1e3' do not look like an
    // angle and get the hint to add '@0'. '12.5', '-7,5' and '.5' look like fractions and are told
    // to be whole. A number beyond 32 bits gets the range, and an empty name is refused even with
    // a good turn.
    const std::vector<Case> table{
        {{"--picture", "a", "--picture", "b", "--picture", "c", "--picture", "d", "--picture",
          "e.png"},
         "--picture: at most 4 pictures; a fifth was 'e.png'"},
        {{"--picture", "me@2x.png"},
         "--picture: 'me@2x.png': '2x.png' after the last '@' is no turning angle (a whole number "
         "of degrees); a name with '@' in it needs one after it, as in 'me@2x.png@0'"},
        {{"--picture", "sun.png@"},
         "--picture: 'sun.png@': '' after the last '@' is no turning angle (a whole number of "
         "degrees); a name with '@' in it needs one after it, as in 'sun.png@@0'"},
        {{"--picture", "sun.png@1e3"},
         "--picture: 'sun.png@1e3': '1e3' after the last '@' is no turning angle (a whole number "
         "of degrees); a name with '@' in it needs one after it, as in 'sun.png@1e3@0'"},
        {{"--picture", "sun.png@12.5"},
         "--picture turning angle: '12.5' must be a whole number of degrees"},
        {{"--picture", "sun.png@-7,5"},
         "--picture turning angle: '-7,5' must be a whole number of degrees"},
        {{"--picture", "sun.png@.5"},
         "--picture turning angle: '.5' must be a whole number of degrees"},
        {{"--picture", "sun.png@99999999999"},
         "--picture turning angle: '99999999999' is out of range (-2147483648 to 2147483647)"},
        {{"--picture", "sun.png@9-"}, "--picture turning angle: '9-' is not a whole number"},
        {{"--picture", "@90"}, "--picture: '@90' names no file"},
        {{"--picture", ""}, "--picture: '' names no file"},
        {{"--picture"}, "--picture: missing value"},
    };
    for (const Case& c : table) {
        // Here the output comes first. Behind the row with a bare "--picture", "-o" would stand
        // where the missing value belongs, and that row needs the option to be last.
        std::vector<std::string_view> args{"-o", "ring.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ParseOutcome parsed = parse(args);
        EXPECT_FALSE(parsed.request);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(PictureOption, SaysHowMuchOfAPictureShows) {
    const PictureChoice sun{"sun.png", 90};
    struct Case {
        double share;
        std::string line;
    };
    // A share strictly between 0 and 1 is reported as 1 to 99 percent: 0.004 would round to 0 and
    // is shown as 1, 0.996 would round to 100 and is shown as 99. "None" and "all" are thus kept
    // for exactly 0.0 and 1.0.
    const std::vector<Case> table{
        {1.0, "picture 'sun.png' at 90°: all of it shows"},
        {0.72, "picture 'sun.png' at 90°: 72 % of it shows; other pictures take the faces that "
               "look at the viewer more squarely at their turns"},
        {0.004, "picture 'sun.png' at 90°: 1 % of it shows; other pictures take the faces that "
                "look at the viewer more squarely at their turns"},
        {0.996, "picture 'sun.png' at 90°: 99 % of it shows; other pictures take the faces that "
                "look at the viewer more squarely at their turns"},
        {0.0, "picture 'sun.png' at 90°: none of it shows"},
    };
    for (const Case& c : table) {
        EXPECT_EQ(shareLine(sun, c.share), c.line);
    }
    // A line break in a file name is written out as \x0a, so that the message stays on one line.
    EXPECT_EQ(shareLine({"a\nb.png", -45}, 1.0), "picture 'a\\x0ab.png' at -45°: all of it shows");
}

class PictureRun : public test::PictureFolder {
protected:
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    QStringList files() const {
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // show. QDir sorts by name unless told otherwise, which makes two listings comparable.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(PictureRun, ABadPictureIsNamedAndNothingIsWritten) {
    const QByteArray png = test::pngBytes(test::gradient(40, 30));
    const QByteArray jpeg = test::jpegBytes(test::gradient(200, 150), 90);
    QByteArray damaged = png;
    // The four letters of the chunk type are followed by its data, so offset 10 is the seventh
    // data byte. Flipping bits there leaves the length right but breaks the chunk's checksum.
    damaged[damaged.indexOf("IDAT") + 10] ^= 0x55;
    QDir(dir.path()).mkdir("folder");
    struct Case {
        std::string file;
        std::string message;
        bool systemReason = false; // the message goes on with the system's words
    };
    // The files are written while the table is built, and write hands back the path. Two headers
    // without pixels show the order of the checks: at 40x30 the missing pixels are reported, at
    // 20000x10 the size is, so the size is judged first. The height 16385 lies one above the
    // limit.
    const std::vector<Case> table{
        {path("gone.png"), "cannot read picture '" + path("gone.png") + "': ", true},
        {path("folder"), "cannot read picture '" + path("folder") + "': ", true},
        {write("empty.png", {}), "picture '" + path("empty.png") + "' is empty"},
        {write("notes.png", "just words\n"),
         "picture '" + path("notes.png") + "' is neither a PNG nor a JPEG file"},
        {write("anim.gif", "GIF89a\x01\x00\x01\x00"),
         "picture '" + path("anim.gif") + "' is neither a PNG nor a JPEG file"},
        {write("cut.png", png.left(png.size() / 2)),
         "picture '" + path("cut.png") +
             "' is not a readable PNG file: it ends inside its IDAT chunk"},
        {write("noisy.png", damaged),
         "picture '" + path("noisy.png") +
             "' is not a readable PNG file: its IDAT chunk is damaged"},
        {write("bare.png", test::pngHeaderOnly(40, 30)),
         "picture '" + path("bare.png") + "' is not a readable PNG file: it holds no pixels"},
        {write("wide.png", test::pngHeaderOnly(20000, 10)),
         "picture '" + path("wide.png") + "' is 20000x10 pixels, more than 16384 a side"},
        {write("cut.jpg", jpeg.left(jpeg.size() * 3 / 4)),
         "picture '" + path("cut.jpg") +
             "' is not a readable JPEG file: Premature end of JPEG file"},
        {write("tall.jpg", test::withJpegSize(jpeg, 40, 16385)),
         "picture '" + path("tall.jpg") + "' is 40x16385 pixels, more than 16384 a side"},
        {write("flat.jpg", test::withJpegSize(jpeg, 40, 0)),
         "picture '" + path("flat.jpg") + "' has no pixels"},
    };
    // Compares the whole error output. Where the system supplies the reason, its words vary, so
    // the known beginning is compared, some text must follow it, and the first line break must be
    // the last character.
    const auto said = [](const Case& c, const ExportRun& run) {
        const std::string line = "kaleidozyklus-export: " + c.message;
        if (!c.systemReason) {
            EXPECT_EQ(run.err, line + "\n");
            return;
        }
        EXPECT_EQ(run.err.substr(0, line.size()), line);
        EXPECT_GT(run.err.size(), line.size() + 1);
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
    };
    const std::string good = write("good.png", png);
    // Taken after all inputs exist, the good picture included, so that any further file must come
    // from an export.
    const QStringList before = files();
    for (const Case& c : table) {
        SCOPED_TRACE(c.file);
        // All four formats are tried, as a bad picture is refused even for an OBJ, which would
        // look the same without it.
        for (const char* output : {"ring.png", "ring.svg", "ring.json", "ring.obj"}) {
            const ExportRun run = runExport({"--picture", c.file, "-o", path(output)});
            EXPECT_EQ(run.status, ExitUsage);
            said(c, run);
        }
        // The first bad one of several, after a good one, and standard output too.
        const ExportRun run = runExport({"--picture", good, "--picture", c.file, "-o", "-"});
        EXPECT_EQ(run.status, ExitUsage);
        said(c, run);
        // With "-o -" the drawing itself would go to standard output, so not even the beginning of
        // one may appear there.
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(files(), before);
}

TEST_F(PictureRun, TheSharesGoToStandardErrorUnlessQuiet) {
    const std::string a = write("a.png", test::pngBytes(test::gradient(40, 30)));
    const std::string b = write("b.jpg", test::jpegBytes(test::gradient(30, 40), 90));
    // The third picture names no turn and gets 180 from its place, which is why the settings below
    // list it so.
    const std::vector<std::string> args{
        "--rigid", "--count",   "6", "--picture", a + "@40",       "--picture",
        b + "@40", "--picture", a,   "-o",        path("ring.png")};
    const ExportRun run = runExport(args);
    ASSERT_EQ(run.status, ExitOk) << run.err;
    ExportSettings settings;
    settings.count = 6;
    settings.ring = RingModel::Rigid;
    settings.pictures = {{a, 40}, {b, 40}, {a, 180}};
    // One image per picture in the same order, so the first file appears twice.
    const std::vector<QImage> images{test::gradient(40, 30), test::gradient(30, 40),
                                     test::gradient(40, 30)};
    const FacePictures faces = facePicturesFor(settings, images);
    // The same turn twice: the first is wholly covered by the second.
    EXPECT_EQ(faces.shownShare[0], 0.0);
    std::string expected;
    // Each picture gets a line, in the order of the options, even one that does not show at all.
    for (std::size_t i = 0; i < 3; ++i) {
        expected +=
            "kaleidozyklus-export: " + shareLine(settings.pictures[i], faces.shownShare[i]) + "\n";
    }
    EXPECT_EQ(run.err, expected);

    std::vector<std::string> quiet = args;
    quiet.insert(quiet.begin(), "-q");
    const ExportRun silent = runExport(quiet);
    EXPECT_EQ(silent.status, ExitOk);
    EXPECT_EQ(silent.err, "");
}

// The first frame as giflib decodes it; a null image when it cannot.
QImage firstGifFrame(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    QImage frame;
    // The order of the conditions matters: the handle must exist before it is read, and
    // SavedImages is filled by DGifSlurp.
    if (gif != nullptr && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& first = gif->SavedImages[0];
        // A frame may bring its own colour table. Without one, the table of the whole file
        // applies.
        const ColorMapObject* map =
            first.ImageDesc.ColorMap != nullptr ? first.ImageDesc.ColorMap : gif->SColorMap;
        frame = QImage(first.ImageDesc.Width, first.ImageDesc.Height, QImage::Format_RGB32);
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // The raster holds one colour index per pixel, row by row: at a width of 120,
                // pixel (5, 2) is entry 245.
                const GifColorType& c = map->Colors[first.RasterBits[y * frame.width() + x]];
                frame.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
            }
        }
    }
    // Closing frees the saved images and tables, so it comes after the copy into frame. giflib
    // answers a null handle with an error, so the failed open needs no branch of its own.
    DGifCloseFile(gif, &error);
    return frame;
}

// A GIF frame has at most 256 colours, so its first frame is compared with the PNG of the same
// view by average difference, not pixel by pixel.
TEST_F(PictureRun, AGifShowsThePicturesAsThePngDoes) {
    const std::string a = write("a.png", test::pngBytes(test::gradient(40, 30)));
    const std::vector<std::string> common = {"-q",     "--picture", a,   "--size",
                                             "120x90", "--zoom",    "-5"};
    std::vector<std::string> gif = common;
    gif.insert(gif.end(), {"--frames", "3", "-o", path("t.gif")});
    std::vector<std::string> png = common;
    png.insert(png.end(), {"-o", path("t.png")});
    ASSERT_EQ(runExport(gif).status, ExitOk);
    ASSERT_EQ(runExport(png).status, ExitOk);

    const QImage shown = firstGifFrame(path("t.gif"));
    const QImage expected(QString::fromStdString(path("t.png")));
    ASSERT_FALSE(shown.isNull());
    // Equal sizes let one pair of loops read both images.
    ASSERT_EQ(shown.size(), expected.size());
    std::int64_t error = 0;
    std::int64_t pictured = 0; // pixels in none of the drawing's own colours
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb s = shown.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            error += std::abs(qRed(s) - qRed(e)) + std::abs(qGreen(s) - qGreen(e)) +
                     std::abs(qBlue(s) - qBlue(e));
            // Full blue with equal red and green, as in (200, 200, 255), counts as a shade of the
            // drawing and not as part of a picture.
            const bool shade = qBlue(e) == 255 && qRed(e) == qGreen(e); // white too
            // The condition of the ?: is the whole && expression, so the count grows by one for a
            // pixel that is neither a shade nor the dark blue.
            pictured += !shade && e != qRgb(0, 0, 128) ? 1 : 0;
        }
    }
    // Without this, two drawings that both lacked the picture would pass the comparison.
    EXPECT_GT(pictured, 100);
    // The mean difference per channel. 120x90 pixels with three channels make 32400 values, so the
    // sum must stay below 129600.
    EXPECT_LT(static_cast<double>(error) / (3.0 * shown.width() * shown.height()), 4.0);
}

// Each frame is dithered on its own, so the workers that index them do not
// change a byte.
TEST_F(PictureRun, AGifWithPicturesIsTheSameOnOneThreadAndOnFour) {
    const std::string a = write("a.png", test::pngBytes(test::gradient(200, 150)));
    const std::string b = write("b.jpg", test::jpegBytes(test::gradient(120, 160, true), 90));
    // Runs the same export with the given thread count and returns the bytes of the file. The
    // checks inside are EXPECTs because an ASSERT cannot return from a lambda that yields a value.
    const auto gifOn = [&](const char* threads, const char* name) {
        const ExportRun run =
            runExport({"-q", "--picture", a, "--picture", b, "--size", "240x200", "--frames", "8",
                       "--step", "12", "--threads", threads, "-o", path(name)});
        EXPECT_EQ(run.status, ExitOk) << run.err;
        QFile file(QString::fromStdString(path(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray one = gifOn("1", "one.gif");
    // Two failed runs would give two empty results, which are equal as well.
    EXPECT_FALSE(one.isEmpty());
    EXPECT_EQ(one, gifOn("4", "four.gif"));
}

} // namespace
} // namespace kaleido
