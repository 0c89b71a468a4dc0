// Faces that carry pictures, as the painter lays them on, and the shares of
// each picture that show, counted again in painted pixels.
#include "drawingpass.h"
#include "drawnfaces.h"
#include "faceplacement.h"
#include "fillcrew.h"
#include "framepainter.h"
#include "gradientpicture.h"
#include "paintedpictures.h"
#include "picturefill.h"
#include "rigidring.h"
#include "ringmodel.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// Compares every third pixel of the frame's one face, clear of its edges,
// with the picture (width x height) at the point the face's corners put
// there, or at the rim's texels past the picture's rim.
void expectPieceShown(const QImage& painted, const Frame& frame, const FacePicture& piece,
                      int width, int height) {
    const auto& q = piece.corners;
    const auto& p = frame.faces[0].corners;
    const double det =
        (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    int compared = 0;
    for (int y = 0; y < frame.height; y += 3) {
        for (int x = 0; x < frame.width; x += 3) {
            // Pixel (x, y) is where the outline puts a corner at (x, y).
            const double wb =
                ((x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (y - p[0].y)) / det;
            const double wc =
                ((p[1].x - p[0].x) * (y - p[0].y) - (x - p[0].x) * (p[1].y - p[0].y)) / det;
            const double wa = 1 - wb - wc;
            if (std::min({wa, wb, wc}) < 0.05) {
                continue; // near or past an edge
            }
            const double u = std::clamp(wa * q[0].x + wb * q[1].x + wc * q[2].x, 0.5, width - 0.5);
            const double v = std::clamp(wa * q[0].y + wb * q[1].y + wc * q[2].y, 0.5, height - 0.5);
            EXPECT_LE(largestChannelGap(painted.pixel(x, y), gradientAt(u, v, width, height)), 3)
                << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 50);
}

TEST(PicturePainter, AFaceShowsItsPieceOfPictureTurnedAndMirroredAsMapped) {
    Frame frame;
    frame.width = 300;
    frame.height = 260;
    frame.drawnCount = 1;
    frame.faces[0] = {0, 0, 200, 3, {{{20, 30}, {280, 40}, {60, 240}}}, false};
    const QImage picture = gradient(120, 90);
    FacePictures faces;
    // Mirrored and turned: the face's first corner takes the picture's far corner.
    faces.faces[0] = {0, {PicturePoint{110, 80}, PicturePoint{10, 70}, PicturePoint{100, 5}}};
    const std::vector<std::vector<QImage>> pictures{{picture}};
    const QImage painted = paintFrame(frame, {pictures, &faces});
    expectPieceShown(painted, frame, faces.faces[0], 120, 90);
    // The outline is drawn over the picture as over any face.
    EXPECT_EQ(painted.pixel(20, 30) | 0xFF000000u, toQColor(OutlineColour).rgb());
    // A picture in another format paints as its 32-bit self.
    const std::vector<std::vector<QImage>> other{{picture.convertToFormat(QImage::Format_RGB888)}};
    EXPECT_EQ(paintFrame(frame, {other, &faces}), painted);
}

// Coarser than the face (blended) and finer (the nearest texel, as a
// picture made as fine as the view is shown), and with the piece reaching
// past the picture's rim, where the rim's texels hold.
TEST(PicturePainter, AFaceShowsItsPieceAtEveryFineness) {
    struct Case {
        std::string name;
        double scale;    // picture pixels for one of the first test's
        double overhang; // of the piece past the picture's far side
    };
    const std::vector<Case> table{
        {"coarse", 0.5, 0.0},
        {"fine", 8.0, 0.0},
        {"past the rim", 1.0, 12.0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Frame frame;
        frame.width = 300;
        frame.height = 260;
        frame.drawnCount = 1;
        frame.faces[0] = {0, 0, 200, 3, {{{20, 30}, {280, 40}, {60, 240}}}, false};
        const int width = static_cast<int>(120 * c.scale);
        const int height = static_cast<int>(90 * c.scale);
        FacePictures faces;
        const std::array<PicturePoint, 3> base{PicturePoint{110 + c.overhang, 80 + c.overhang},
                                               PicturePoint{10, 70}, PicturePoint{100, 5}};
        for (std::size_t i = 0; i < 3; ++i) {
            faces.faces[0].corners[i] = {base[i].x * c.scale, base[i].y * c.scale};
        }
        faces.faces[0].picture = 0;
        const std::vector<std::vector<QImage>> pictures{{gradient(width, height)}};
        const QImage painted = paintFrame(frame, {pictures, &faces});
        expectPieceShown(painted, frame, faces.faces[0], width, height);
    }
}

// Levels of one colour each show which one a triangle reads: the finest
// at which a pixel's step, across or down and in any direction, is at most
// one and a half texels, or the coarsest there is.
TEST(PicturePainter, ATriangleReadsTheFinestLevelItStepsAtMostATexelAndAHalfIn) {
    const std::array<QRgb, 4> colours{qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200),
                                      qRgb(200, 200, 0)};
    std::vector<QImage> levels;
    for (std::size_t k = 0; k < colours.size(); ++k) {
        QImage level(512 >> k, 384 >> k, QImage::Format_RGB32);
        level.fill(colours[k]);
        levels.push_back(level);
    }
    struct Case {
        PicturePoint across; // texels a pixel to the right
        PicturePoint down;   // and a pixel down
        std::size_t level;
    };
    const std::vector<Case> cases{
        {{1, 0}, {0, 1}, 0},     {{1.5, 0}, {0, 1}, 0},   {{1.6, 0}, {0, 1}, 1},
        {{1, 0}, {0, -1.6}, 1},  {{1.2, 1.2}, {0, 1}, 1}, {{3, 0}, {0, 3}, 1},
        {{0.5, 0}, {0, 3.1}, 2}, {{-6, 0}, {0, 1}, 2},    {{6.1, 0}, {0, 1}, 3},
        {{100, 0}, {0, 100}, 3}, {{0.4, 0}, {0, 0.4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.across.x) + "," + std::to_string(c.across.y) + " / " +
                     std::to_string(c.down.x) + "," + std::to_string(c.down.y));
        const PicturePoint start{256, 192};
        const std::array<PicturePoint, 3> texels{
            start, PicturePoint{start.x + 20 * c.across.x, start.y + 20 * c.across.y},
            PicturePoint{start.x + 20 * c.down.x, start.y + 20 * c.down.y}};
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        fillTriangleFromLevels(image, {PixelPoint{0, 0}, PixelPoint{20, 0}, PixelPoint{0, 20}},
                               levels, texels);
        EXPECT_EQ(image.pixel(5, 5), colours[c.level]);
    }
}

// The painter hands the crew to every face that carries a picture.
TEST(PicturePainter, ACrewPaintsTheFrameOneThreadPaints) {
    KaleidoModel m;
    kaleidober(m, 12, 120, 25);
    const std::vector<std::vector<QImage>> pictures{halvedLevels(gradient(900, 700)),
                                                    {gradient(120, 80)}};
    const std::vector<PictureFrame> frames{{900, 700, 0}, {120, 80, 90}};
    const FacePictures faces = mapFacePictures({RingModel::Classic, 12, 120}, 60, frames);
    Frame frame;
    Paintwmf(m, {60, 0.4, 1600, 1200}, frame);
    FillCrew crew(2);
    FaceImages shared{pictures, &faces};
    shared.crew = &crew;
    EXPECT_EQ(paintFrame(frame, shared), paintFrame(frame, {pictures, &faces}));
}

TEST(PicturePainter, FacesWithoutPicturesPaintAsWithoutAny) {
    KaleidoModel m;
    buildRigidRing(m, 8, 120, 40);
    Frame frame;
    Paintwmf(m, {60, 1.0, 500, 400}, frame);
    const std::vector<std::vector<QImage>> pictures{{gradient(50, 50)}};
    const FacePictures noFaces;
    EXPECT_EQ(paintFrame(frame, {pictures, &noFaces}), paintFrame(frame));
    // A picture the list does not hold, a null one or one without any level
    // leaves the face plain.
    FacePictures strays;
    strays.faces[frame.faces[0].face].picture = 3;
    strays.faces[frame.faces[1].face].picture = 0;
    strays.faces[frame.faces[2].face].picture = 1;
    const std::vector<std::vector<QImage>> nulls{{QImage()}, {}};
    EXPECT_EQ(paintFrame(frame, {nulls, &strays}), paintFrame(frame));
}

TEST(PicturePainter, ThePoolPaintsWhatPaintFrameDoes) {
    KaleidoModel m;
    kaleidober(m, 12, 120, 0);
    const std::vector<std::vector<QImage>> pictures{{gradient(300, 200)}};
    const std::vector<PictureFrame> frames{{300, 200, 0}};
    const FacePictures faces = mapFacePictures({RingModel::Classic, 12, 120}, 60, frames);
    Frame frame;
    Paintwmf(m, {60, 1.0, 400, 300}, frame);
    PicturePool pool;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pool.paint(frame, {pictures, &faces}), paintFrame(frame, {pictures, &faces}));
    }
}

// Each drawn face painted in the colour of the picture it carries, back to
// front, at twice the window's size: the pixels of each picture's colour
// among all the ring covers are the share that shows.
TEST(PictureShares, AgreeWithThePaintedPixels) {
    struct Case {
        std::string name;
        std::int32_t count;
        RingModel ring;
        std::int32_t elevation;
        std::vector<std::int32_t> turns;
    };
    const std::vector<Case> table{
        {"rigid six, the default turns", 6, RingModel::Rigid, 60, {0, 90, 180, 270}},
        {"rigid eight from above", 8, RingModel::Rigid, 90, {45, 0}},
        {"rigid twelve", 12, RingModel::Rigid, 40, {0, 30, 60}},
        {"plain twelve", 12, RingModel::Classic, 60, {0, 90}},
        {"plain nine, low view", 9, RingModel::Classic, 15, {10, 100, 190, 280}},
    };
    constexpr int Side = 1600;
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        std::vector<PictureFrame> frames;
        for (const std::int32_t turn : c.turns) {
            frames.push_back({400, 300, turn});
        }
        const FacePictures result = mapFacePictures({c.ring, c.count, 120}, c.elevation, frames);
        for (std::size_t p = 0; p < c.turns.size(); ++p) {
            KaleidoModel m;
            buildRing(m, {c.ring, c.count, 120, c.turns[p]});
            Frame frame;
            Paintwmf(m, {c.elevation, 0.5, Side, Side}, frame);
            QImage owners(Side, Side, QImage::Format_RGB32);
            owners.fill(Qt::black);
            test::paintDrawnFaces(owners, frame, [&](std::int32_t, const DrawnFace& d) {
                return qRgb(1 + result.faces[d.face].picture, 0, 1);
            });
            std::int64_t covered = 0;
            std::int64_t shown = 0;
            for (int y = 0; y < Side; ++y) {
                for (int x = 0; x < Side; ++x) {
                    const QRgb pixel = owners.pixel(x, y);
                    covered += qBlue(pixel) == 1 ? 1 : 0;
                    shown += qBlue(pixel) == 1 && qRed(pixel) == 1 + static_cast<int>(p) ? 1 : 0;
                }
            }
            ASSERT_GT(covered, 10000);
            EXPECT_NEAR(result.shownShare[p],
                        static_cast<double>(shown) / static_cast<double>(covered), 0.01)
                << "picture at " << c.turns[p];
        }
    }
}

} // namespace
} // namespace kaleido
