// Draws the program icon: a stellated octahedron (two interlocked
// tetrahedra) in shaded orange and brown on a transparent background. Writes
// into the folder given as the only argument:
// - kaleidozyklus.png: the program's own icon, 64 x 64 pixels reduced to at
//   most 256 colours (indexed, transparent palette entry);
// - kaleidozyklus.ico: that 8-bit image first, with its transparency mask,
//   then 16, 32 and 48 pixels in 32-bit colour and 256 pixels as PNG;
// - icons/hicolor/<N>x<N>/apps/<id>.png for the desktop's icon theme, and
//   icons/hicolor/scalable/apps/<id>.svg drawn from the same faces.
//
// Usage: kaleido_icongen <output folder>

#include "icofile.h"
#include "icondrawing.h"
#include "iconpalette.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

using namespace icongen;

constexpr std::array<int, 7> ThemeSizes{16, 24, 32, 48, 64, 128, 256};
constexpr std::array<int, 4> ExtraIcoSizes{16, 32, 48, 256};
constexpr std::string_view AppId = "org.kaleidozyklus.Kaleidozyklus";

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kaleido_icongen <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLatin1(AppId.data(), qsizetype(AppId.size()));
    // The program's own icon stays the 64-pixel, 256-colour picture.
    const QImage icon = indexed(render(IconSize));
    if (!icon.save(folder + QStringLiteral("/kaleidozyklus.png"), "PNG")) {
        std::fprintf(stderr, "cannot write kaleidozyklus.png\n");
        return 1;
    }
    std::vector<IcoImage> icoImages{{IconSize, 0, 8, indexedIcoImage(icon)}};
    for (const int side : ExtraIcoSizes) {
        const QImage image = render(side);
        icoImages.push_back({side, 0, 32, side >= 256 ? pngBytes(image) : colourIcoImage(image)});
    }
    if (!writeFile(folder + QStringLiteral("/kaleidozyklus.ico"), icoFile(icoImages))) {
        return 1;
    }
    const QString theme = folder + QStringLiteral("/icons/hicolor/");
    for (const int side : ThemeSizes) {
        const QString dir = theme + QStringLiteral("%1x%1/apps").arg(side);
        if (!QDir().mkpath(dir) || !writeFile(dir + QLatin1Char('/') + id + QStringLiteral(".png"),
                                              pngBytes(render(side)))) {
            return 1;
        }
    }
    const QString scalable = theme + QStringLiteral("scalable/apps");
    if (!QDir().mkpath(scalable) ||
        !writeFile(scalable + QLatin1Char('/') + id + QStringLiteral(".svg"), svgFile())) {
        return 1;
    }
    return 0;
}
