// The committed icon files: what the window, the desktop menu and Windows use.
#include "ukaleido.h"

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace kaleido {
namespace {

const QString ResourceFolder = QStringLiteral(KALEIDO_RESOURCES_DIR);

int transparentPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) == 0 ? 1 : 0;
        }
    }
    return count;
}

TEST(IconTest, IsAnIndexed64By64PictureOnATransparentBackground) {
    for (const char* name : {"kaleidozyklus.png", "kaleidozyklus.ico"}) {
        SCOPED_TRACE(name);
        QImageReader reader(ResourceFolder + QLatin1Char('/') + QString::fromLatin1(name));
        const QImage icon = reader.read();
        ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(icon.size(), QSize(64, 64));
        const int transparent = transparentPixels(icon);
        EXPECT_GT(transparent, 64 * 4);          // the corners at least
        EXPECT_LT(transparent, 64 * 64 * 3 / 4); // and a figure in the middle
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(32, 32)), 255);
    }
    const QImage png(ResourceFolder + QStringLiteral("/kaleidozyklus.png"));
    EXPECT_EQ(png.format(), QImage::Format_Indexed8);
    EXPECT_LE(png.colorCount(), 256);
    // Orange and brown: red dominates green, green dominates blue.
    const QRgb centre = png.pixel(32, 32);
    EXPECT_GT(qRed(centre), qGreen(centre));
    EXPECT_GT(qGreen(centre), qBlue(centre));
}

TEST(IconTest, TheWindowCarriesIt) {
    Tfkaleido window;
    EXPECT_EQ(window.windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32),
              QImage(ResourceFolder + QStringLiteral("/kaleidozyklus.png"))
                  .convertToFormat(QImage::Format_ARGB32));
}

} // namespace
} // namespace kaleido
