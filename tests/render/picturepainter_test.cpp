// Faces that carry pictures, as the painter lays them on, and the shares of
// each picture that show, counted again in painted pixels.
#include "drawingpass.h"
#include "drawnfaces.h"
#include "faceplacement.h"
#include "fillcrew.h"
#include "framepainter.h"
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

// Smooth, and different along each axis and in each direction, so that a
// shift, a turn or a mirror shows.
QRgb gradientAt(double x, double y, int width, int height) {
    const auto channel = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return qRgb(channel(x / width), channel(y / height),
                channel(0.25 + 0.5 * x / width * y / height));
}

QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, gradientAt(x + 0.5, y + 0.5, width, height));
        }
    }
    return image;
}

int largestChannelGap(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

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

// The painter lays a face's picture on without its shade beneath, so the
// picture must cover every pixel that Qt's polygon fills for the same
// corners: any left would show the background through the face's rim.
TEST(PictureFill, CoversEveryPixelThePolygonFills) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    const QRgb shade = qRgb(200, 200, 255);
    const std::array<PicturePoint, 3> texels{{{1.5, 2.0}, {60.0, 5.0}, {10.0, 45.0}}};
    std::vector<std::array<PixelPoint, 3>> triangles{
        {{{0, 0}, {40, 1}, {1, 39}}},       // a right angle
        {{{5, 5}, {80, 6}, {81, 7}}},       // a sliver thinner than a pixel
        {{{3, 70}, {4, 2}, {5, 71}}},       // a steep one
        {{{-20, 10}, {90, -15}, {50, 95}}}, // past the image's rims
    };
    std::mt19937 random(7);
    for (const int reach : {6, 30, 90}) {
        std::uniform_int_distribution<int> at(-8, reach);
        for (int n = 0; n < 1000; ++n) {
            triangles.push_back(
                {{{at(random), at(random)}, {at(random), at(random)}, {at(random), at(random)}}});
        }
    }
    for (const auto& corners : triangles) {
        QImage image(80, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(shade));
            const std::array<QPoint, 3> points{QPoint(corners[0].x, corners[0].y),
                                               QPoint(corners[1].x, corners[1].y),
                                               QPoint(corners[2].x, corners[2].y)};
            painter.drawPolygon(points.data(), 3);
        }
        const bool whole = fillTriangleFromPicture(image, corners, picture, texels);
        const auto flat =
            std::int64_t{corners[1].x - corners[0].x} * (corners[2].y - corners[0].y) ==
            std::int64_t{corners[2].x - corners[0].x} * (corners[1].y - corners[0].y);
        EXPECT_EQ(whole, !flat);
        if (!whole) {
            continue; // the painter puts the shade beneath these
        }
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_NE(image.pixel(x, y), shade)
                    << x << "," << y << " of (" << corners[0].x << "," << corners[0].y << ") ("
                    << corners[1].x << "," << corners[1].y << ") (" << corners[2].x << ","
                    << corners[2].y << ")";
            }
        }
    }
}

// `picture` inside a border of `border` texels, each a copy of the rim
// texel nearest it.
QImage withEdgesRepeated(const QImage& picture, int border) {
    QImage padded(picture.width() + 2 * border, picture.height() + 2 * border,
                  QImage::Format_RGB32);
    for (int y = 0; y < padded.height(); ++y) {
        for (int x = 0; x < padded.width(); ++x) {
            padded.setPixel(x, y,
                            picture.pixel(std::clamp(x - border, 0, picture.width() - 1),
                                          std::clamp(y - border, 0, picture.height() - 1)));
        }
    }
    return padded;
}

// A triangle whose samples reach the picture's rim, or past it, reads the rim
// texels there; one well inside reads without looking. Both must paint what
// the same triangle paints from the picture framed by copies of its rim,
// where every sample lies inside: the same bytes, shrunk, magnified or at
// one texel a pixel, and nothing read outside the picture.
TEST(PictureFill, ARimReadsAsTheRimRepeatedAroundThePicture) {
    constexpr int Border = 8;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> channel(0, 255);
    QImage picture(23, 17, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgb(channel(random), channel(random), channel(random)));
        }
    }
    const QImage framed = withEdgesRepeated(picture, Border);
    // Texel corners in whole 1/256ths, so that moving them by the border
    // moves every sample by exactly that.
    const auto texel = [&](double low, double high) {
        return std::round(std::uniform_real_distribution<double>(low, high)(random) * 256) / 256;
    };
    const auto corner = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int n = 0; n < 3000; ++n) {
        // Pictures seen at one texel a pixel, shrunk, and magnified; corners
        // on the rim, within half a texel of it, and past it.
        const int size = std::array{20, 60, 200}[static_cast<std::size_t>(n % 3)];
        const double margin = std::array{0.0, 0.5, -0.5, 3.0}[static_cast<std::size_t>(n % 4)];
        std::array<PixelPoint, 3> corners{};
        std::array<PicturePoint, 3> texels{};
        for (std::size_t k = 0; k < 3; ++k) {
            corners[k] = {corner(-10, size), corner(-10, size)};
            texels[k] = {texel(-margin, picture.width() + margin),
                         texel(-margin, picture.height() + margin)};
        }
        if (n % 5 == 0) {
            texels[0] = {0, 0}; // a corner on the rim itself
        }
        std::array<PicturePoint, 3> inFrame = texels;
        for (PicturePoint& t : inFrame) {
            t = {t.x + Border, t.y + Border};
        }
        QImage direct(size + 10, size + 10, QImage::Format_RGB32);
        direct.fill(Qt::white);
        QImage expected = direct.copy();
        const bool whole = fillTriangleFromPicture(direct, corners, picture, texels);
        EXPECT_EQ(whole, fillTriangleFromPicture(expected, corners, framed, inFrame));
        ASSERT_EQ(direct, expected) << "triangle " << n << ": (" << corners[0].x << ","
                                    << corners[0].y << ") (" << corners[1].x << "," << corners[1].y
                                    << ") (" << corners[2].x << "," << corners[2].y << ")";
    }
}

// A crew shares a large triangle's rows among threads that each walk from
// where the first row began: the bytes and the answer must be those of one
// thread, from pictures shown at one texel a pixel, shrunk through the
// levels, magnified, across their rims and far past them.
TEST(PictureFill, ACrewPaintsWhatOneThreadPaints) {
    struct Case {
        const char* name;
        int pictureSide;
        double low; // the texels' corners, in pictures of the side
        double high;
    };
    const std::vector<Case> cases{
        {"one texel a pixel", 700, 0, 700},
        {"shrunk", 2400, 0, 2400},
        {"magnified", 40, 0, 40},
        {"across the rims", 300, -150, 450},
        {"far past the rims", 64, -1e15, 1e15},
    };
    FillCrew crew(3);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> at(-150, 850);
    for (const Case& c : cases) {
        const std::vector<QImage> levels = halvedLevels(gradient(c.pictureSide, c.pictureSide));
        std::uniform_real_distribution<double> texel(c.low, c.high);
        for (int n = 0; n < 60; ++n) {
            const std::array<PixelPoint, 3> corners{
                {{at(random), at(random)}, {at(random), at(random)}, {at(random), at(random)}}};
            const std::array<PicturePoint, 3> texels{{{texel(random), texel(random)},
                                                      {texel(random), texel(random)},
                                                      {texel(random), texel(random)}}};
            QImage alone(700, 600, QImage::Format_RGB32);
            alone.fill(Qt::white);
            QImage shared = alone.copy();
            const bool whole = fillTriangleFromLevels(alone, corners, levels, texels);
            EXPECT_EQ(whole, fillTriangleFromLevels(shared, corners, levels, texels, &crew));
            ASSERT_EQ(alone, shared) << c.name << ", triangle " << n;
        }
    }
}

// The painter hands the crew to every face that carries a picture.
TEST(PicturePainter, ACrewPaintsTheFrameOneThreadPaints) {
    KaleidoModel m;
    kaleidober(m, 12, 120, 25);
    const std::vector<std::vector<QImage>> pictures{halvedLevels(gradient(900, 700)),
                                                    {gradient(120, 80)}};
    const std::vector<PictureFrame> frames{{900, 700, 0}, {120, 80, 90}};
    const FacePictures faces = mapFacePictures(12, 120, 60, RingModel::Classic, frames);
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
    const FacePictures faces = mapFacePictures(12, 120, 60, RingModel::Classic, frames);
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
        const FacePictures result = mapFacePictures(c.count, 120, c.elevation, c.ring, frames);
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
