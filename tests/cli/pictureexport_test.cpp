// Pictures on the faces in what the exporter writes: at each picture's turn
// the PNG shows that picture where its faces are, the SVG embeds it, the
// JSON names it, and the OBJ does not change.
#include "drawingpass.h"
#include "drawnfaces.h"
#include "exportrun.h"
#include "extended.h"
#include "filecontents.h"
#include "picturefiles.h"
#include "scene.h"
#include "scenepictures.h"
#include "svgcheck.h"
#include "zoom.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// One generated gradient and how it goes to the exporter. The ending of the name picks the encoder
// in writePictures, and turn is passed on after the '@'.
struct Picture {
    const char* name; // .png or .jpg, written as such
    int width;
    int height;
    bool flip;
    std::int32_t turn;
};

// One ring, described twice: options drive the exporter, settings drive the values the test
// expects. A change to one needs the same change in the other, or the test compares two different
// drawings.
struct Ring {
    std::string name;
    std::vector<std::string> options; // besides the pictures and the turn
    ExportSettings settings;          // the same as settings
    std::vector<Picture> pictures;
};

// The order of the list matters. The SVG and the run-of-files tests take ring 0 with its four
// pictures, and the JSON test takes ring 1 and spells out its picture names and turns.
std::vector<Ring> rings() {
    ExportSettings six;
    six.count = 6;
    six.ring = RingModel::Rigid;
    six.width = 600;
    six.height = 500;
    // Neither count nor ring model is set here and the options name neither, so this ring also
    // relies on the defaults of ExportSettings matching those of the command line.
    ExportSettings twelve;
    twelve.elevation = 30;
    twelve.zoom = -3;
    twelve.width = 500;
    twelve.height = 400;
    ExportSettings eight;
    eight.count = 8;
    eight.ring = RingModel::Rigid;
    eight.width = 900;
    eight.height = 800;
    eight.pixelRatio = 2;
    return {
        {"rigid six, the default turns",
         {"--rigid", "--count", "6", "--size", "600x500"},
         six,
         {{"wide.png", 400, 200, false, 0},
          {"tall.jpg", 150, 300, true, 90},
          {"square.png", 256, 256, true, 180},
          {"last.png", 320, 240, false, 270}}},
        {"plain twelve, zoomed out and seen low",
         {"--elevation", "30", "--zoom", "-3", "--size", "500x400"},
         twelve,
         {{"a.png", 300, 300, false, 30}, {"b.png", 500, 100, true, 200}}},
        {"rigid eight on a doubled screen",
         {"--rigid", "--count", "8", "--size", "900x800", "--pixel-ratio", "2"},
         eight,
         {{"one.png", 300, 250, false, 120}}},
    };
}

// gtest builds a new fixture for each test, so each one starts with an empty folder. Pictures and
// exports share that folder, and their names must not collide.
class PictureExport : public ::testing::Test {
protected:
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // Writes the ring's pictures and returns the exporter's options for them.
    std::vector<std::string> writePictures(const Ring& ring) {
        std::vector<std::string> options;
        for (const Picture& p : ring.pictures) {
            const QImage image = test::gradient(p.width, p.height, p.flip);
            const std::string name(p.name);
            const QByteArray bytes =
                name.ends_with(".jpg") ? test::jpegBytes(image, 98) : test::pngBytes(image);
            // The file object lives for one pass of the loop. Its destructor closes and flushes
            // it, so the picture is complete on disk before the exporter opens it.
            QFile file(QString::fromStdString(path(name)));
            // An ASSERT would return without a value, which a function returning a vector cannot
            // do, so a failed open is recorded with EXPECT.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            // The turn is written even where it equals the default, as in "wide.png@0", so the
            // exporter and settingsOf agree without counting places.
            options.insert(options.end(), {"--picture", path(name) + "@" + std::to_string(p.turn)});
        }
        return options;
    }

    // Runs the exporter once for the ring at one turn. The pictures are written anew with the same
    // bytes at each call, so a test may call this repeatedly, and an output name used twice is
    // overwritten.
    ExportRun exportAt(const Ring& ring, std::int32_t turn, const std::string& output) {
        std::vector<std::string> args = ring.options;
        const std::vector<std::string> pictures = writePictures(ring);
        args.insert(args.end(), pictures.begin(), pictures.end());
        args.insert(args.end(), {"-q", "--turn", std::to_string(turn), "-o", path(output)});
        return runExport(args);
    }

    // The settings with the pictures as the exporter reads them.
    ExportSettings settingsOf(const Ring& ring) const {
        ExportSettings s = ring.settings;
        for (const Picture& p : ring.pictures) {
            // The paths must be built as in writePictures, because both sides are meant to name
            // the same files.
            s.pictures.push_back({path(p.name), p.turn});
        }
        return s;
    }

    QTemporaryDir dir;
};

// Where the drawing pass puts the ring's vertices at `turn`, exactly.
struct Box {
    // The box starts inside out, with left and top at the largest value and right and bottom at
    // its negative, so the first vertex replaces all four. The other three are initialised from
    // left, which therefore has to stay declared first.
    long double left = std::numeric_limits<long double>::max();
    long double top = left;
    long double right = -left;
    long double bottom = -left;
};

Box ringBox(const Scene& scene) {
    // Tilting changes the model it is given, so it works on a copy and the caller's scene keeps
    // its own.
    KaleidoModel tilted = scene.model;
    const ExportSettings& s = scene.settings;
    TiltModel(tilted, degreesToRadians(s.elevation));
    ScreenPoints points;
    projectVertices(tilted,
                    {s.elevation, scaleAtPixelRatio(scene.scale, s.pixelRatio), s.width, s.height},
                    points);
    Box box;
    for (std::int32_t i = 0; i < tilted.VertexCount; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.right = std::max(box.right, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    return box;
}

// Each pixel's topmost face, as its drawing position + 1; 0 for none.
QImage topFaces(const Frame& frame) {
    QImage ids(frame.width, frame.height, QImage::Format_RGB32);
    // An RGB32 image reads back with its alpha bits set, so an empty pixel comes out as
    // 0xFF000000. The callers compare with that value and mask the alpha off before they use the
    // number.
    ids.fill(0);
    // Adding 1 keeps 0 free for the background: the face drawn first is stored as 1, the tenth as
    // 10. A later face paints over an earlier one.
    test::paintDrawnFaces(ids, frame, [](std::int32_t i, const DrawnFace&) { return QRgb(i + 1); });
    return ids;
}

// Far enough from every edge and outline that neither shows in the pixel.
bool wellInside(const QImage& ids, int x, int y) {
    constexpr int Margin = 3;
    // This has to come before the loops, which read up to three pixels to each side. In an image
    // 600 wide, x may run from 3 to 596.
    if (x < Margin || y < Margin || x >= ids.width() - Margin || y >= ids.height() - Margin) {
        return false;
    }
    const QRgb id = ids.pixel(x, y);
    // The pixel counts when all 49 pixels of the 7x7 square around it carry the same face.
    for (int dy = -Margin; dy <= Margin; ++dy) {
        for (int dx = -Margin; dx <= Margin; ++dx) {
            if (ids.pixel(x + dx, y + dy) != id) {
                return false;
            }
        }
    }
    return true;
}

// For each picture the ring is exported at that picture's turn and read back. The test composes
// the same scene itself, works out which point of the gradient belongs under each pixel, and
// compares the colours.
TEST_F(PictureExport, AtEachPicturesTurnThePngShowsThatPictureOnItsFaces) {
    for (const Ring& ring : rings()) {
        SCOPED_TRACE(ring.name);
        const ExportSettings settings = settingsOf(ring);
        // The images stand in the order of ring.pictures, since the index p later serves the
        // pictures, the faces' assignments and the shares alike.
        std::vector<QImage> images;
        for (const Picture& p : ring.pictures) {
            images.push_back(test::gradient(p.width, p.height, p.flip));
        }
        const FacePictures faces = facePicturesFor(settings, images);
        for (std::size_t p = 0; p < ring.pictures.size(); ++p) {
            const Picture& picture = ring.pictures[p];
            SCOPED_TRACE(picture.name);
            const ExportRun run = exportAt(ring, picture.turn, "at-turn.png");
            ASSERT_EQ(run.status, ExitOk) << run.err;
            const QImage png(QString::fromStdString(path("at-turn.png")));
            ExportSettings at = settings;
            at.turn = picture.turn;
            Scene scene;
            composeScene(at, scene);
            // The size option already counts the final pixels: the ring with pixel ratio 2 still
            // gives 900x800. Equal sizes also keep the pixel reads below in range.
            ASSERT_EQ(png.size(), QSize(at.width, at.height));

            // The ring's box, scaled to lie inside the picture, centred on it.
            const Box box = ringBox(scene);
            // Picture pixels per drawing pixel, the smaller of both ratios. A 400x200 picture on a
            // box 250 wide and 250 high gives min(1.6, 0.8) = 0.8, so the height decides.
            const long double scale = std::min(picture.width / (box.right - box.left),
                                               picture.height / (box.bottom - box.top));
            const long double middleX = (box.left + box.right) / 2;
            const long double middleY = (box.top + box.bottom) / 2;
            // PNG keeps the gradient exactly, while JPEG shifts colours a little and gets the
            // wider limit.
            const int tolerance = std::string(picture.name).ends_with(".jpg") ? 8 : 4;
            const QImage ids = topFaces(scene.frame);
            int inside = 0;
            int compared = 0;
            for (int y = 0; y < png.height(); ++y) {
                for (int x = 0; x < png.width(); ++x) {
                    if (ids.pixel(x, y) == 0xFF000000u || !wellInside(ids, x, y)) {
                        continue;
                    }
                    // Counted before the picture is looked at, so that inside covers the faces of
                    // all pictures and can serve as the whole for the share below.
                    ++inside;
                    // Undoes the + 1 of topFaces. The result is a place in the drawing order, and
                    // d.face is the number by which the assignments are indexed.
                    const DrawnFace& d = scene.frame.faces[(ids.pixel(x, y) & 0xFFFFFF) - 1];
                    if (faces.faces[d.face].picture != static_cast<std::int32_t>(p)) {
                        continue;
                    }
                    // Pixel (x, y) is where a corner at (x, y) is drawn.
                    const auto u =
                        static_cast<double>(picture.width / 2.0L + (x - middleX) * scale);
                    // The middle of the box falls on the middle of the picture. At a scale of 0.8,
                    // a pixel 50 below middleY in a picture 200 high reads row 100 + 40 = 140.
                    const auto v =
                        static_cast<double>(picture.height / 2.0L + (y - middleY) * scale);
                    const QRgb expected =
                        test::gradientAt(u, v, picture.width, picture.height, picture.flip);
                    ASSERT_LE(test::largestChannelGap(png.pixel(x, y), expected), tolerance)
                        << "at " << x << "," << y << " of face " << d.face;
                    ++compared;
                }
            }
            // Shows that enough pixels were examined for the comparison to mean something, and
            // keeps the division below away from zero.
            ASSERT_GT(inside, 5000);
            EXPECT_GT(compared, 0);
            // The share the exporter reports is the share the PNG shows.
            EXPECT_NEAR(static_cast<double>(compared) / inside, faces.shownShare[p], 0.05);
        }
    }
}

TEST_F(PictureExport, TheSvgEmbedsEachPictureOnceAndClipsItToEachFace) {
    // Copied, not bound by reference: the vector that rings() returns is gone at the end of the
    // statement.
    const Ring ring = rings()[0];
    ASSERT_EQ(exportAt(ring, 45, "ring.svg").status, ExitOk);
    const QByteArray svg = contents(path("ring.svg"));
    EXPECT_TRUE(test::isRenderableSvg(svg));
    const std::string text = svg.toStdString();
    for (std::size_t p = 0; p < ring.pictures.size(); ++p) {
        SCOPED_TRACE(p);
        const std::string head = "<image id=\"picture-" + std::to_string(p) + "\"";
        const auto at = text.find(head);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(text.find(head, at + 1), std::string::npos);
        const std::string data = "data:image/png;base64,";
        const auto from = text.find(data, at) + data.size();
        // The base64 text runs from the end of the prefix to the next quote, which closes the
        // attribute.
        const QByteArray png = QByteArray::fromBase64(
            QByteArray::fromStdString(text.substr(from, text.find('"', from) - from)));
        // The decoder picks the format itself, and QImage's == compares formats as well as pixels.
        const QImage embedded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        const Picture& picture = ring.pictures[p];
        const QImage source = test::gradient(picture.width, picture.height, picture.flip);
        if (std::string(picture.name).ends_with(".png")) {
            EXPECT_EQ(embedded, source); // the pixels as read, losslessly
        } else {
            // The SVG carries the JPEG's decoded pixels as a PNG. They differ slightly from the
            // gradient, so the size alone is compared.
            EXPECT_EQ(embedded.size(), source.size());
        }
    }
    std::size_t uses = 0;
    for (auto at = text.find("<use "); at != std::string::npos; at = text.find("<use ", at + 1)) {
        ++uses;
        // Searching backwards finds the nearest group opened before the use. That group must start
        // with the clip of a face and carry no transform.
        const auto group = text.rfind("<g ", at);
        const std::string opening = text.substr(group, at - group);
        EXPECT_EQ(opening.find("<g clip-path=\"url(#face-"), 0u) << opening;
        EXPECT_EQ(opening.find("transform"), std::string::npos) << opening;
    }
    EXPECT_GT(uses, 0u);
    std::size_t clips = 0;
    for (auto at = text.find("<clipPath "); at != std::string::npos;
         at = text.find("<clipPath ", at + 1)) {
        ++clips;
    }
    // As many clip paths as uses: none is left over and none is shared between two uses.
    EXPECT_EQ(clips, uses);
}

TEST_F(PictureExport, TheJsonNamesThePicturesAndTheObjStaysAsItWas) {
    const Ring ring = rings()[1];
    ASSERT_EQ(exportAt(ring, 10, "with.json").status, ExitOk);
    ASSERT_EQ(exportAt(ring, 10, "with.obj").status, ExitOk);
    std::vector<std::string> plain = ring.options;
    // The list ends in "-o", so each copy below needs just its own path appended.
    plain.insert(plain.end(), {"-q", "--turn", "10", "-o"});
    std::vector<std::string> json = plain;
    json.push_back(path("without.json"));
    std::vector<std::string> obj = plain;
    obj.push_back(path("without.obj"));
    ASSERT_EQ(runExport(json).status, ExitOk);
    ASSERT_EQ(runExport(obj).status, ExitOk);

    EXPECT_EQ(contents(path("with.obj")), contents(path("without.obj")));
    std::string with = contents(path("with.json")).toStdString();
    const std::string named = ", \"pictures\": [{\"path\": \"" + path("a.png") +
                              "\", \"turn\": 30}, {\"path\": \"" + path("b.png") +
                              "\", \"turn\": 200}]}";
    const auto at = with.find(named);
    ASSERT_NE(at, std::string::npos) << with.substr(0, 300);
    // Cuts the pictures out and puts back the closing brace that named took along. What remains
    // must equal the export without pictures byte for byte.
    with.replace(at, named.size(), "}");
    EXPECT_EQ(with, contents(path("without.json")).toStdString());
}

TEST_F(PictureExport, ARunOfFilesHoldsWhatSingleExportsHold) {
    const Ring ring = rings()[0];
    std::vector<std::string> args = ring.options;
    const std::vector<std::string> pictures = writePictures(ring);
    args.insert(args.end(), pictures.begin(), pictures.end());
    // The step is taken off the turn from frame to frame, so 95 gives 95, 65, 35 and 5, written to
    // run-0.png up to run-3.png. Two threads share the work, which must not show in the files.
    args.insert(args.end(), {"-q", "--threads", "2", "--frames", "4", "--step", "30", "--turn",
                             "95", "-o", path("run-%d.png")});
    ASSERT_EQ(runExport(args).status, ExitOk);
    const std::int32_t turns[] = {95, 65, 35, 5};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(exportAt(ring, turns[k], "single.png").status, ExitOk);
        EXPECT_EQ(contents(path("run-" + std::to_string(k) + ".png")),
                  contents(path("single.png")));
    }
}

} // namespace
} // namespace kaleido
