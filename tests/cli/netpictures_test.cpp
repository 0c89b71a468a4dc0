// Pictures on the paper net: the real program's PDF read back by pdftoppm
// shows each picture inside the triangles of the faces that carry it, where
// the net's JSON of the same settings puts them; the SVG embeds a picture
// once; a bad picture writes nothing.
#include "exportrun.h"
#include "filecontents.h"
#include "fontapplication.h"
#include "netexport.h"
#include "picturefiles.h"
#include "scenepictures.h"
#include "shellrun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// Red into yellow: no blue anywhere, unlike every plain face.
QImage redToYellow(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Green climbs from 0 at the left edge to 255 at the right; with a width of 64, x = 32
            // gives 255 * 32 / 63 = 129. The width must be at least 2, or the division is by zero.
            image.setPixel(x, y, qRgb(255, 255 * x / (width - 1), 0));
        }
    }
    return image;
}

// Returns the path even if the file couldn't be opened; the export that reads it would then fail.
std::string writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path.toStdString();
}

struct Triangle {
    int face;
    std::array<QPointF, 3> cornersMm;
};

// Keeps the triangles of page 0, since that is the page rendered from the PDF. Corners are in
// millimetres, and an entry with fewer than three leaves the others at the origin.
std::vector<Triangle> firstPageTriangles(const QByteArray& json) {
    std::vector<Triangle> out;
    for (const QJsonValue& value : QJsonDocument::fromJson(json)["triangles"].toArray()) {
        const QJsonObject t = value.toObject();
        if (t["page"].toInt() != 0) {
            continue;
        }
        Triangle triangle{t["face"].toInt(), {}};
        const QJsonArray corners = t["corners"].toArray();
        for (int k = 0; k < 3 && k < corners.size(); ++k) {
            triangle.cornersMm[k] = {corners[k][0].toDouble(), corners[k][1].toDouble()};
        }
        out.push_back(triangle);
    }
    return out;
}

TEST(NetPictures, ThePdfShowsThePictureInTheFacesThatCarryIt) {
    // The exporter and pdftoppm run as separate programs here, so a machine without the tools
    // skips the test.
    if (!popplerThere()) {
        GTEST_SKIP() << "poppler's pdfinfo, pdftoppm and pdftotext are not installed";
    }
    const QTemporaryDir dir;
    const QImage image = redToYellow(64, 48);
    const std::string picture = writeFile(dir, "red.png", test::pngBytes(image));
    const std::string pdf = dir.filePath("net.pdf").toStdString();
    const std::string json = dir.filePath("net.json").toStdString();
    const std::string page = dir.filePath("page").toStdString();
    // Both exports share this command up to the file name, so the JSON describes the very layout
    // that was printed. Paths are quoted because they pass through a shell.
    const std::string common = quoted(KALEIDO_EXPORTER_PATH) +
                               " --rigid --net --count 6 --elevation 60 --edge 120 --picture " +
                               quoted(picture) + "@30 -o ";
    const Shell made = shell(common + quoted(pdf));
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(made.output, "kaleidozyklus-export: picture " + quoteArgument(picture) +
                               " at 30°: all of it shows\n");
    ASSERT_EQ(shell(common + quoted(json)).status, 0);
    // Ten pixels a millimetre.
    ASSERT_EQ(
        shell("pdftoppm -r 254 -png -singlefile -f 1 -l 1 " + quoted(pdf) + " " + quoted(page))
            .status,
        0);
    // With -singlefile pdftoppm adds no page number, so the picture is the given name plus ".png".
    const QImage rendered(QString::fromStdString(page + ".png"));
    ASSERT_FALSE(rendered.isNull());

    ExportSettings settings;
    settings.count = 6;
    settings.ring = RingModel::Rigid;
    settings.pictures = {{picture, 30}};
    // Works out in-process which faces carry the picture. Count, ring and the turn of 30 must
    // match the command above, or the faces looked up would be the wrong ones.
    const FacePictures faces = facePicturesFor(settings, std::vector<QImage>{image});
    int pictured = 0;
    int plain = 0;
    for (const Triangle& t : firstPageTriangles(contents(json))) {
        // There is one picture, so its index is 0; any other value means the face stays plain.
        const bool carries = faces.faces[static_cast<std::size_t>(t.face)].picture == 0;
        const QPointF centre = (t.cornersMm[0] + t.cornersMm[1] + t.cornersMm[2]) / 3;
        // Inside the triangle, clear of its edges and of a number at its centre.
        for (const QPointF& corner : t.cornersMm) {
            // Samples a point 40 percent of the way from the centre to a corner, then scales
            // millimetres to pixels. With the centre at x = 50 and a corner at x = 80 that is 62
            // mm, pixel 620.
            const QPointF at = (centre * 0.6 + corner * 0.4) * 10;
            const QRgb pixel = rendered.pixel(at.toPoint());
            SCOPED_TRACE(::testing::Message() << "face " << t.face << " at " << at.x() << ", "
                                              << at.y() << ": " << std::hex << pixel);
            if (carries) {
                // The picture has red 255 and blue 0 throughout; the limits leave room for
                // resampling. Green isn't tested, as it varies across the picture.
                EXPECT_GT(qRed(pixel), 200);
                EXPECT_LT(qBlue(pixel), 60);
            } else {
                // Even the palest of the blues, #e6e6ff.
                EXPECT_GT(qBlue(pixel), qRed(pixel) + 20);
                // In the palest blue, red and green are 230 against 255, a gap of 25, so a margin
                // of 20 still holds while white or grey paper would fail.
                EXPECT_GT(qBlue(pixel), qGreen(pixel) + 20);
            }
        }
        ++(carries ? pictured : plain);
    }
    // Both kinds of face must have turned up on the page, or the loop would have proved only half
    // of the claim.
    EXPECT_GT(pictured, 0);
    EXPECT_GT(plain, 0);
}

// The pictures are read for 300 dpi at the hinge the net itself gets, on
// either ring and in either format, chosen or the largest that fits.
TEST(NetPictures, AreReadForTheHingeTheNetGets) {
    ASSERT_TRUE(startFontApplication());
    const struct {
        RingModel ring;
        OutputFormat format;
        std::optional<double> hingeMm;
    } cases[] = {
        {RingModel::Rigid, OutputFormat::Pdf, std::nullopt},
        {RingModel::Rigid, OutputFormat::Svg, std::nullopt},
        {RingModel::Rigid, OutputFormat::Pdf, 31.0},
        {RingModel::Moebius, OutputFormat::Pdf, std::nullopt},
        {RingModel::Moebius, OutputFormat::Svg, std::nullopt},
        {RingModel::Moebius, OutputFormat::Pdf, 31.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.ring) << " " << static_cast<int>(c.format) << " "
                     << c.hingeMm.value_or(0));
        NetRequest request;
        request.settings.count = 8;
        request.settings.edge = 90;
        request.settings.ring = c.ring;
        request.format = c.format;
        request.hingeMm = c.hingeMm;
        QByteArray bytes;
        NetMade made;
        // encodeNet returns something that tests true on failure, hence the negation. The hinge it
        // settled on comes back in made, also when none was requested.
        ASSERT_FALSE(encodeNet(request, bytes, &made));
        // The hinge in pixels at 300 dpi is divided by its length in model units, twice the edge
        // of 90. A 31 mm hinge is about 366.14 pixels, and over 180 units that makes about 2.034
        // pixels per unit.
        EXPECT_NEAR(netPicturePixelsPerUnit(request), made.hingeMm * 300 / 25.4 / (2 * 90), 1e-9);
    }
}

// GoogleTest builds a new fixture for each test, so the tests don't see each other's files.
class NetPictureRun : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
    QTemporaryDir dir;
};

// Each face that carries a picture, and each closing tab over one, embeds
// its own piece, clipped to its outline.
TEST_F(NetPictureRun, TheSvgEmbedsEachFacesPieceOnce) {
    const QImage imageA = test::gradient(40, 30);
    const QImage imageB = test::gradient(30, 40, true);
    const std::string a = writeFile(dir, "a.png", test::pngBytes(imageA));
    const std::string b = writeFile(dir, "b.png", test::pngBytes(imageB));
    const struct {
        std::vector<PictureChoice> pictures;
        // Runs parallel to pictures: entry k is the decoded image of choice k. The last case names
        // the same file twice at different turns, which counts as two choices.
        std::vector<QImage> images;
    } cases[] = {
        {{{a, 0}}, {imageA}},
        {{{a, 0}, {b, 90}}, {imageA, imageB}},
        {{{a, 0}, {b, 90}, {a, 200}}, {imageA, imageB, imageA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures.size());
        std::vector<std::string> args{"-q", "--rigid", "--net", "--count", "8"};
        for (const PictureChoice& picture : c.pictures) {
            // The turn is appended to the path after an @, as in "b.png@90".
            args.insert(args.end(),
                        {"--picture", picture.path + "@" + std::to_string(picture.turn)});
        }
        for (const char* output : {"net.svg", "net.json"}) {
            args.insert(args.end(), {"-o", path(output)});
            const ExportRun run = runExport(args);
            ASSERT_EQ(run.status, ExitOk) << run.err;
            EXPECT_EQ(run.err, "");
            // Removes the -o pair again, so the JSON run gets exactly the arguments of the SVG run
            // apart from its output.
            args.resize(args.size() - 2);
        }
        ExportSettings settings;
        settings.count = 8;
        settings.ring = RingModel::Rigid;
        settings.pictures = c.pictures;
        const FacePictures faces = facePicturesFor(settings, c.images);
        const auto carries = [&](int face) {
            // A negative index marks a face without a picture.
            return faces.faces[static_cast<std::size_t>(face)].picture >= 0;
        };
        const QJsonDocument json = QJsonDocument::fromJson(contents(path("net.json")));
        int pieces = 0;
        for (const QJsonValue& t : json["triangles"].toArray()) {
            pieces += carries(t["face"].toInt()) ? 1 : 0;
        }
        for (const QJsonValue& t : json["tabs"].toArray()) {
            // A tab counts if it lies on the outside and is glued to a face with a picture,
            // because the picture has to continue across it.
            pieces += t["outside"].toBool() && carries(t["glue_to"].toInt()) ? 1 : 0;
        }
        const QByteArray svg = contents(path("net.svg"));
        EXPECT_GT(pieces, 0);
        // The three counts must agree, so there is no image without embedded PNG data and none
        // without a clip path.
        EXPECT_EQ(svg.count("<image "), pieces);
        EXPECT_EQ(svg.count("data:image/png;base64,"), pieces);
        EXPECT_EQ(svg.count("<image clip-path="), pieces);
    }
}

// A readable picture comes first and the bad one second, so the failure arises after a usable
// picture has been named. The net's message is compared with that of the plain picture export.
TEST_F(NetPictureRun, ABadPictureWritesNothingAndSaysWhatThePictureExportSays) {
    const std::string good = writeFile(dir, "good.png", test::pngBytes(test::gradient(40, 30)));
    const std::string text = writeFile(dir, "notes.png", "not a picture at all");
    const std::string missing = path("missing.jpg");
    // Taken after the input files are written, so the later comparison shows just what the exports
    // add or remove.
    const QStringList before = files();
    // Covers two ways to fail: a file that exists but holds no image, and one that isn't there.
    for (const std::string& bad : {text, missing}) {
        for (const char* output : {"net.pdf", "net.svg", "net.json"}) {
            SCOPED_TRACE(bad + " into " + output);
            const ExportRun net = runExport(
                {"--rigid", "--net", "--picture", good, "--picture", bad, "-o", path(output)});
            const ExportRun picture =
                runExport({"--rigid", "--picture", good, "--picture", bad, "-o", path("ring.png")});
            EXPECT_EQ(net.status, ExitUsage);
            EXPECT_EQ(picture.status, ExitUsage);
            EXPECT_EQ(net.err, picture.err);
            EXPECT_NE(net.err.find(quoteArgument(bad)), std::string::npos) << net.err;
            EXPECT_EQ(files(), before);
        }
    }
}

} // namespace
} // namespace kaleido
