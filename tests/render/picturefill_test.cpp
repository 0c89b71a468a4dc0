// The fill that lays a piece of picture onto one triangle: the pixels it
// covers, what it reads at the picture's rim, and the same bytes from a
// crew of threads.
#include "fillcrew.h"
#include "gradientpicture.h"
#include "paintedpictures.h"
#include "picturefill.h"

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

} // namespace
} // namespace kaleido
