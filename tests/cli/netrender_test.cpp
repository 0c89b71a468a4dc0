// The paper net's PDF as two renderers draw it (poppler's own, pdftoppm,
// and Cairo's, pdftocairo): every face that carries a picture shows it,
// however steeply it looked at it, and a closing tab shows what the face it
// covers shows there. Skipped where those tools are missing.
#include "picturefiles.h"
#include "scenepictures.h"
#include "shellrun.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// pdftocairo is asked for separately because the other tests do without it, and it is started only
// once the shared check has passed.
bool renderersThere() {
    return popplerThere() && shell("pdftocairo -v").status == 0;
}

// A file that cannot be opened gives an empty document rather than a failure here. Looking up
// "pages" in it then yields 0, which the callers' checks on the page count or the number of
// closing tabs turn into a failed test.
QJsonDocument readJson(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return QJsonDocument::fromJson(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// Coordinates are millimetres on the page; callers multiply them by the pixels per millimetre of
// their rendering.
QPointF pointOf(const QJsonValue& v) {
    return {v[0].toDouble(), v[1].toDouble()};
}

// The first page at `dpi`, by "pdftoppm" or "pdftocairo"; null when the
// renderer complained.
QImage render(const std::string& renderer, const std::string& pdf, const std::string& base,
              int dpi) {
    const Shell run = shell(renderer + " -png -singlefile -f 1 -l 1 -r " + std::to_string(dpi) +
                            " " + quoted(pdf) + " " + quoted(base));
    // Output counts as a failure even with status 0, since a renderer can report trouble and still
    // write a page. A fatal ASSERT is not possible here, as it needs a function that returns void.
    EXPECT_EQ(run.output, "") << renderer;
    return run.status == 0 ? QImage(QString::fromStdString(base + ".png")) : QImage();
}

// Runs the program twice with the same arguments, because the file extension picks the format. The
// JSON tells where the faces and tabs lie on the PDF's pages, so the tests depend on both runs
// laying out the net alike. Callers find it as net.json in the same folder; the path returned is
// the PDF's.
std::string exportBoth(const QTemporaryDir& dir, const std::string& arguments) {
    const std::string common = quoted(KALEIDO_EXPORTER_PATH) + " -q --rigid --net " + arguments;
    const std::string pdf = dir.filePath("net.pdf").toStdString();
    EXPECT_EQ(shell(common + " -o " + quoted(pdf)).status, 0);
    EXPECT_EQ(shell(common + " -o " + quoted(dir.filePath("net.json").toStdString())).status, 0);
    return pdf;
}

std::string writePicture(const QTemporaryDir& dir, const std::string& name, const QImage& image) {
    const QString path = dir.filePath(QString::fromStdString(name));
    QFile file(path);
    // The file is closed, and so flushed, when the function returns; the exporter can then read it
    // in full.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(test::pngBytes(image)) > 0);
    return path.toStdString();
}

// Faces that looked at their pictures only barely drew them metres across
// before, which poppler refused to draw.
TEST(NetRender, EveryFaceShowsItsPictureInBothRenderers) {
    if (!renderersThere()) {
        GTEST_SKIP() << "poppler's pdftoppm and pdftocairo are not installed";
    }
    const QTemporaryDir dir;
    // Any two of these colours differ by at least 180 in some channel, so the tolerance of 40
    // below cannot take one picture for another.
    const std::vector<QRgb> colours{qRgb(230, 0, 0), qRgb(0, 150, 0), qRgb(250, 210, 0),
                                    qRgb(180, 0, 180)};
    // These settings must say the same as the argument string below. The pictures expected on the
    // faces are worked out from them inside the test, while the program gets the string; changing
    // one alone makes the two disagree.
    ExportSettings settings;
    settings.count = 12;
    settings.elevation = 30;
    settings.ring = RingModel::Rigid;
    std::vector<QImage> images;
    std::string arguments = "--count 12 --elevation 30";
    for (std::size_t k = 0; k < colours.size(); ++k) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colours[k]);
        images.push_back(image);
        const std::string path = writePicture(dir, "p" + std::to_string(k) + ".png", image);
        // The four pictures get 0, 90, 180 and 270 here, while the command line names no angle.
        // The comparison therefore also depends on the program placing four pictures that way by
        // itself.
        settings.pictures.push_back({path, static_cast<std::int32_t>(90 * k)});
        arguments += " --picture " + quoted(path);
    }
    const std::string pdf = exportBoth(dir, arguments);
    const QJsonDocument json = readJson(dir.filePath("net.json").toStdString());
    // One page is required because render() draws the first page only and the loop below does not
    // look at a triangle's page.
    ASSERT_EQ(json["pages"].toInt(), 1);
    const FacePictures faces = facePicturesFor(settings, images);
    constexpr int Dpi = 100;
    const double perMm = Dpi / 25.4;
    for (const char* renderer : {"pdftoppm", "pdftocairo"}) {
        SCOPED_TRACE(renderer);
        const QImage page = render(renderer, pdf, dir.filePath(renderer).toStdString(), Dpi);
        ASSERT_FALSE(page.isNull());
        int pictured = 0;
        for (const QJsonValue& t : json["triangles"].toArray()) {
            // A negative index marks a face without a picture, which has no colour to compare
            // with.
            const int picture = faces.faces[static_cast<std::size_t>(t["face"].toInt())].picture;
            if (picture < 0) {
                continue;
            }
            ++pictured;
            const QJsonArray corners = t["corners"].toArray();
            const QPointF centre =
                (pointOf(corners[0]) + pointOf(corners[1]) + pointOf(corners[2])) / 3;
            // Between the centre and each corner, clear of the edges and numbers.
            for (const QJsonValue& corner : corners) {
                // The point lies 40% of the way from the centre to the corner. With the centre at
                // (50, 50) mm and the corner at (60, 50) it is (54, 50) mm, which at 100 / 25.4 =
                // 3.94 pixels per millimetre is pixel (213, 197).
                const QPointF at = (centre * 0.6 + pointOf(corner) * 0.4) * perMm;
                const QRgb pixel = page.pixel(at.toPoint());
                EXPECT_LE(
                    test::largestChannelGap(pixel, colours[static_cast<std::size_t>(picture)]), 40)
                    << "face " << t["face"].toInt() << " at " << at.x() << ", " << at.y();
            }
        }
        // Guards against a test that passes because nearly every face was skipped.
        EXPECT_GT(pictured, 24);
    }
}

// Glued on top, a closing tab lies over the part of the face by its edge:
// the tab printed with the face's picture or blue there shows no patch.
TEST(NetRender, AClosingTabShowsTheFaceItCovers) {
    if (!renderersThere()) {
        GTEST_SKIP() << "poppler's pdftoppm and pdftocairo are not installed";
    }
    const QTemporaryDir dir;
    const std::string picture = writePicture(dir, "g.png", test::gradient(64, 48));
    // No colour is expected by name: the tab is compared with whatever the face shows. That lets
    // the first case run without a picture and the others with a gradient, where a wrong place
    // shows as a wrong shade.
    for (const std::string& arguments :
         {std::string("--count 6"), "--count 10 --paper letter --picture " + quoted(picture),
          "--count 8 --hinge-mm 60 --picture " + quoted(picture) + "@120"}) {
        SCOPED_TRACE(arguments);
        const std::string pdf = exportBoth(dir, arguments);
        const QJsonDocument json = readJson(dir.filePath("net.json").toStdString());
        constexpr double PerMm = 10.0; // 254 dpi
        std::vector<QImage> pages;
        for (int k = 1; k <= json["pages"].toInt(); ++k) {
            const std::string base = dir.filePath("page").toStdString();
            ASSERT_EQ(shell("pdftoppm -png -singlefile -r 254 -f " + std::to_string(k) + " -l " +
                            std::to_string(k) + " " + quoted(pdf) + " " + quoted(base))
                          .status,
                      0);
            // The picture is loaded at once, so the next page may reuse the file name. Page k
            // lands at index k - 1, which fits the page numbers in the JSON as they are used as
            // indices below.
            pages.emplace_back(QString::fromStdString(base + ".png"));
        }
        int closing = 0;
        for (const QJsonValue& tab : json["tabs"].toArray()) {
            if (!tab["outside"].toBool()) {
                continue;
            }
            ++closing;
            QJsonObject face;
            for (const QJsonValue& t : json["triangles"].toArray()) {
                // Goes through the triangles and keeps the one whose face the tab is glued to. If
                // none matches, the object stays empty and the check after the loop stops the
                // test.
                face = t["face"] == tab["glue_to"] ? t.toObject() : face;
            }
            ASSERT_FALSE(face.isEmpty());
            // The face's copy of the tab's edge, and the tab's.
            const QJsonArray edge = tab["edge"].toArray();
            QPointF a, b;
            for (int k = 0; k < 3; ++k) {
                // The corners are matched by vertex number, not by position, as the face may list
                // the two ends of the edge in either order or with the third corner between them.
                // After the loop a belongs to edge[0] and b to edge[1].
                const QPointF corner = pointOf(face["corners"][k]);
                a = face["vertices"][k] == edge[0] ? corner : a;
                b = face["vertices"][k] == edge[1] ? corner : b;
            }
            const QPointF a2 = pointOf(tab["outline"][0]);
            const QPointF b2 = pointOf(tab["outline"][1]);
            // The outline starts with the two ends of the edge in the order of "edge"; its third
            // point follows the second end, so this vector leads from the edge out into the tab.
            const QPointF out = pointOf(tab["outline"][2]) - b2;
            // The angle from the face's copy of the edge to the tab's. If the tab's edge points
            // along x and the face's along y, turn is -90 degrees, and onFace turns by +90: a step
            // of (1, 0) from a2 becomes (0, 1) from a.
            const double turn = std::atan2(b2.y() - a2.y(), b2.x() - a2.x()) -
                                std::atan2(b.y() - a.y(), b.x() - a.x());
            // A point of the tab, turned back onto the face.
            const auto onFace = [&](QPointF p) {
                const QPointF d = p - a2;
                return a + QPointF(std::cos(-turn) * d.x() - std::sin(-turn) * d.y(),
                                   std::sin(-turn) * d.x() + std::cos(-turn) * d.y());
            };
            const QImage& tabPage = pages[static_cast<std::size_t>(tab["page"].toInt())];
            const QImage& facePage = pages[static_cast<std::size_t>(face["page"].toInt())];
            // The points stand on both sides of the middle of the edge. With a2 = (0, 0), b2 =
            // (40, 0) and out = (0, 8), the first is (10, 2) mm, pixel (100, 20) at 10 pixels per
            // millimetre.
            for (const double along : {0.25, 0.35, 0.65, 0.75}) {
                // Half way out, where neither number stands.
                const QPointF p = a2 + along * (b2 - a2) + 0.25 * out;
                const QPoint onTab = (p * PerMm).toPoint();
                const QPoint under = (onFace(p) * PerMm).toPoint();
                SCOPED_TRACE(::testing::Message()
                             << "tab " << tab["number"].toInt() << " at " << along << ": "
                             << onTab.x() << ", " << onTab.y());
                // Tab and face may lie on different pages and at different angles, so their pixels
                // are sampled differently; a gap of up to 24 in a channel is allowed for that.
                EXPECT_LE(test::largestChannelGap(tabPage.pixel(onTab), facePage.pixel(under)), 24);
            }
        }
        // Also fails when the JSON could not be read or marks no tab as outside, where the loop
        // would have compared nothing.
        EXPECT_EQ(closing, 2);
    }
}

} // namespace
} // namespace kaleido
