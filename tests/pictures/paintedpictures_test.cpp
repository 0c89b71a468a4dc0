// Pictures made as fine as the view shows them: averaged down, blended up,
// their faces' corners moved along, and a fine pattern on a small ring
// painted as its mean colour.
#include "drawnfaces.h"
#include "faceplacement.h"
#include "framepainter.h"
#include "paintedpictures.h"
#include "picturefill.h"
#include "scene.h"
#include "scenepictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kaleido {
namespace {

QImage greys(int width, int height, const std::vector<int>& levels) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int i = 0; i < width * height; ++i) {
        const int v = levels[static_cast<std::size_t>(i)];
        image.setPixel(i % width, i / width, qRgb(v, 255 - v, v / 2));
    }
    return image;
}

std::vector<int> redsOf(const QImage& image) {
    std::vector<int> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            out.push_back(qRed(image.pixel(x, y)));
        }
    }
    return out;
}

TEST(AveragedDown, EachPixelIsTheMeanOfWhatItCovers) {
    struct Case {
        std::string name;
        int width;
        int height;
        std::vector<int> levels;
        int toWidth;
        int toHeight;
        std::vector<int> expected;
    };
    const std::vector<Case> table{
        {"halves", 4, 1, {0, 100, 200, 50}, 2, 1, {50, 125}},
        {"a pixel cut in two", 3, 1, {0, 90, 180}, 2, 1, {30, 150}},
        {"down the rows too", 1, 3, {0, 90, 180}, 1, 2, {30, 150}},
        {"a checkerboard into one, rounded half up", 2, 2, {0, 255, 255, 0}, 1, 1, {128}},
        {"the same size", 2, 1, {7, 9}, 2, 1, {7, 9}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const QImage out = averagedDown(greys(c.width, c.height, c.levels), c.toWidth, c.toHeight);
        ASSERT_EQ(out.size(), QSize(c.toWidth, c.toHeight));
        EXPECT_EQ(redsOf(out), c.expected);
        // The other primaries are averaged on their own (the halves round up).
        EXPECT_EQ(qGreen(out.pixel(0, 0)), c.expected[0] == 128 ? 128 : 255 - c.expected[0]);
    }
    EXPECT_TRUE(averagedDown(greys(2, 1, {1, 2}), 3, 1).isNull());
    EXPECT_TRUE(averagedDown(greys(2, 1, {1, 2}), 0, 1).isNull());
}

TEST(EnlargedPicture, BlendsBetweenTexelCentresAndHoldsTheRim) {
    const QImage out = enlargedPicture(greys(2, 1, {0, 255}), 4, 1);
    ASSERT_EQ(out.size(), QSize(4, 1));
    // New centres fall at -1/4, 1/4, 3/4 and 5/4 of a texel; past the rim
    // the last texel holds.
    EXPECT_EQ(redsOf(out), (std::vector<int>{0, 64, 191, 255}));
    EXPECT_TRUE(enlargedPicture(greys(2, 1, {0, 255}), 1, 1).isNull());
}

TEST(PaintedPictures, TakeTheViewsSizeAndMoveTheCornersAlong) {
    const QImage picture = greys(80, 60, std::vector<int>(80 * 60, 100));
    const std::vector<PictureFrame> frames{{80, 60, 0}};
    const FacePictures faces = mapFacePictures({RingModel::Classic, 12, 120}, 60, frames);
    ASSERT_EQ(faces.texelsPerUnit.size(), 1u);
    const double texels = faces.texelsPerUnit[0];
    ASSERT_GT(texels, 0.0);
    struct Case {
        std::string name;
        double factor; // the view's pixels per picture pixel
        int width;
        int height;
    };
    const std::vector<Case> table{
        {"a quarter", 0.25, 20, 15},
        {"near its own size", 1.05, 80, 60},
        {"twice", 2.0, 160, 120},
    };
    const std::vector<QImage> images{picture};
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const PaintedPictures painted = paintedPictures(images, faces, c.factor * texels);
        ASSERT_EQ(painted.levels.size(), 1u);
        ASSERT_FALSE(painted.levels[0].empty());
        EXPECT_EQ(painted.levels[0][0].size(), QSize(c.width, c.height));
        EXPECT_EQ(painted.levels[0].back().size(), QSize(1, 1));
        for (std::size_t k = 0; k < faces.faces.size(); ++k) {
            EXPECT_EQ(painted.faces.faces[k].picture, faces.faces[k].picture);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_DOUBLE_EQ(painted.faces.faces[k].corners[i].x,
                                 faces.faces[k].corners[i].x * c.width / 80);
                EXPECT_DOUBLE_EQ(painted.faces.faces[k].corners[i].y,
                                 faces.faces[k].corners[i].y * c.height / 60);
            }
        }
    }
    // Far past any screen the enlargement stops at its budget; a view with
    // no scale yet leaves the picture as it is.
    const PaintedPictures far = paintedPictures(images, faces, 1e6 * texels);
    const QImage& farTexture = far.levels.at(0).at(0);
    EXPECT_GT(farTexture.width(), 80);
    EXPECT_LE(std::int64_t{farTexture.width()} * farTexture.height(), std::int64_t{1} << 23);
    const PaintedPictures unshown = paintedPictures(images, faces, INFINITY);
    EXPECT_EQ(unshown.levels.at(0).at(0).cacheKey(), picture.cacheKey());
}

// One-pixel squares: unfiltered, a small ring shows them as noise of black
// and white; averaged down, as an even grey.
TEST(PaintedPictures, AFineCheckerboardOnASmallRingComesOutAnEvenGrey) {
    QImage board(1024, 1024, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            board.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    ExportSettings settings;
    settings.width = 240;
    settings.height = 200;
    settings.scale = 3.0; // the ring some 200 pixels across
    settings.pictures = {{"board.png", 0}};
    ScenePictures pictures;
    pictures.images = {board};
    placeScenePictures(settings, pictures);
    for (const std::int32_t turn : {0, 20, 300}) {
        SCOPED_TRACE(turn);
        settings.turn = turn;
        Scene scene;
        composeScene(settings, scene, &pictures);
        const QImage painted = paintFrame(scene.frame, faceImagesOf(&pictures));
        // Which face shows at each pixel: the drawn faces, back to front, each
        // in a colour of its own, those without a picture in black.
        QImage owners(painted.size(), QImage::Format_RGB32);
        owners.fill(Qt::black);
        test::paintDrawnFaces(owners, scene.frame, [&](std::int32_t i, const DrawnFace& d) {
            const bool carries = pictures.faces.faces[d.face].picture >= 0;
            return carries ? qRgb(i + 1, 0, 0) : qRgb(0, 0, 0);
        });
        // Two pixels in from every edge of the face on top, clear of the outlines.
        const auto inside = [&](int x, int y) {
            const QRgb face = owners.pixel(x, y);
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (qRed(face) == 0 || !owners.rect().contains(x + dx, y + dy) ||
                        owners.pixel(x + dx, y + dy) != face) {
                        return false;
                    }
                }
            }
            return true;
        };
        int seen = 0;
        int worst = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                if (inside(x, y)) {
                    ++seen;
                    const QRgb p = painted.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(p) - 128), std::abs(qGreen(p) - 128),
                                      std::abs(qBlue(p) - 128)});
                }
            }
        }
        EXPECT_GT(seen, 500);
        EXPECT_LE(worst, 8);
    }
}

// Another view draws at once with the textures made for the last one: the
// same images, the new placement's corners scaled as each texture is.
TEST(PaintedPictures, RecorneredForAnotherViewShareTheTexturesAndScaleTheNewCorners) {
    const QImage picture = greys(80, 60, std::vector<int>(80 * 60, 100));
    const std::vector<PictureFrame> frames{{80, 60, 0}};
    const std::vector<QImage> images{picture};
    const FacePictures faces = mapFacePictures({RingModel::Classic, 12, 120}, 60, frames);
    const FacePictures tilted = mapFacePictures({RingModel::Classic, 10, 120}, 30, frames);
    for (const double factor : {0.25, 1.05, 2.0}) {
        SCOPED_TRACE(factor);
        const PaintedPictures painted =
            paintedPictures(images, faces, factor * faces.texelsPerUnit[0]);
        const PaintedPictures same = recorneredPictures(images, painted, faces);
        EXPECT_EQ(same.levels.at(0).at(0).cacheKey(), painted.levels.at(0).at(0).cacheKey());
        EXPECT_EQ(same.faces.texelsPerUnit, painted.faces.texelsPerUnit);
        for (std::size_t k = 0; k < faces.faces.size(); ++k) {
            EXPECT_EQ(same.faces.faces[k], painted.faces.faces[k]);
        }
        const PaintedPictures moved = recorneredPictures(images, painted, tilted);
        ASSERT_EQ(moved.levels.size(), 1u);
        ASSERT_EQ(moved.levels[0].size(), painted.levels[0].size());
        for (std::size_t k = 0; k < moved.levels[0].size(); ++k) {
            EXPECT_EQ(moved.levels[0][k].cacheKey(), painted.levels[0][k].cacheKey());
        }
        const double sx = static_cast<double>(painted.levels[0][0].width()) / 80;
        const double sy = static_cast<double>(painted.levels[0][0].height()) / 60;
        EXPECT_DOUBLE_EQ(moved.faces.texelsPerUnit[0], tilted.texelsPerUnit[0] * sx);
        for (std::size_t k = 0; k < tilted.faces.size(); ++k) {
            EXPECT_EQ(moved.faces.faces[k].picture, tilted.faces[k].picture);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_DOUBLE_EQ(moved.faces.faces[k].corners[i].x,
                                 tilted.faces[k].corners[i].x * sx);
                EXPECT_DOUBLE_EQ(moved.faces.faces[k].corners[i].y,
                                 tilted.faces[k].corners[i].y * sy);
            }
        }
    }
}

// Each pixel the rounded mean of the two by two it covers; of an odd side,
// the last column or row the mean of what there is.
TEST(PaintedPictures, EachTextureIsHalvedDownToAPixel) {
    struct Case {
        int width;
        int height;
        std::vector<int> reds;
        std::vector<std::vector<int>> halvings;
    };
    const std::vector<Case> cases{
        {3, 3, {0, 10, 20, 30, 40, 50, 60, 70, 80}, {{20, 35, 65, 80}, {50}}},
        {4, 1, {1, 2, 3, 5}, {{2, 4}, {3}}},
        {1, 2, {7, 8}, {{8}}},
        {1, 1, {9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const QImage picture = greys(c.width, c.height, c.reds);
        const std::vector<QImage> levels = halvedLevels(picture);
        ASSERT_EQ(levels.size(), c.halvings.size() + 1);
        EXPECT_EQ(levels[0].cacheKey(), picture.cacheKey());
        int width = c.width;
        int height = c.height;
        for (std::size_t k = 0; k < c.halvings.size(); ++k) {
            width = (width + 1) / 2;
            height = (height + 1) / 2;
            EXPECT_EQ(levels[k + 1].size(), QSize(width, height));
            EXPECT_EQ(levels[k + 1].format(), QImage::Format_RGB32);
            EXPECT_EQ(redsOf(levels[k + 1]), c.halvings[k]);
        }
    }
    // Every channel so, green and blue too.
    const QImage square = greys(3, 3, cases[0].reds);
    EXPECT_EQ(halvedLevels(square)[1].pixel(1, 0), qRgb(35, 220, 18));
    EXPECT_TRUE(halvedLevels(QImage()).empty());
}

// A face seen at a slant shows its texture compressed: read texel by texel,
// one-pixel squares come out as stripes or noise of black and white; read
// from the level averaged down to its step, as an even grey.
TEST(PaintedPictures, AFaceSeenAtASlantReadsItsTextureAveragedDown) {
    QImage board(512, 512, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            board.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    const std::vector<QImage> levels = halvedLevels(board);
    // Steps across and down, in texels a pixel.
    for (const auto& [across, down] :
         std::vector<std::pair<double, double>>{{2.5, 1.0}, {1.0, 2.0}, {4.0, 4.0}, {7.0, 1.2}}) {
        SCOPED_TRACE(std::to_string(across) + " x " + std::to_string(down));
        const std::array<PixelPoint, 3> corners{PixelPoint{0, 0}, PixelPoint{60, 0},
                                                PixelPoint{0, 60}};
        const std::array<PicturePoint, 3> texels{PicturePoint{50.25, 50.25},
                                                 PicturePoint{50.25 + 60 * across, 50.25},
                                                 PicturePoint{50.25, 50.25 + 60 * down}};
        QImage fromLevels(64, 64, QImage::Format_RGB32);
        fromLevels.fill(Qt::red);
        QImage fromTexels = fromLevels;
        fillTriangleFromLevels(fromLevels, corners, levels, texels);
        fillTriangleFromPicture(fromTexels, corners, board, texels);
        int worst = 0;
        int spread = 0;
        for (int y = 2; y < 25; ++y) {
            for (int x = 2; x < 25; ++x) {
                worst = std::max(worst, std::abs(qGreen(fromLevels.pixel(x, y)) - 128));
                spread = std::max(spread, std::abs(qGreen(fromTexels.pixel(x, y)) - 128));
            }
        }
        EXPECT_LE(worst, 1);
        EXPECT_GE(spread, 127); // what the levels are for
    }
}

} // namespace
} // namespace kaleido
