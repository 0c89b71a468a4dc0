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

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int IconSize = 64; // the size every length below is given at
constexpr std::array<int, 7> ThemeSizes{16, 24, 32, 48, 64, 128, 256};
constexpr std::array<int, 4> ExtraIcoSizes{16, 32, 48, 256};
constexpr std::string_view AppId = "org.kaleidozyklus.Kaleidozyklus";
constexpr int MaxColours = 256;
constexpr int OpaqueAlpha = 128;      // coverage from which a pixel counts as drawn
constexpr double FigureRadius = 29.0; // pixels from the centre to a tip
constexpr double TurnAboutUp = 28.0;  // degrees
constexpr double TiltTowardsViewer = 22.0;

const QColor DarkBrown{92, 40, 8};
const QColor Orange{255, 158, 36};
const QColor Outline{70, 30, 6};

struct Vec {
    double x, y, z;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(double s, Vec a) {
    return {s * a.x, s * a.y, s * a.z};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec normalised(Vec a) {
    return (1.0 / std::sqrt(dot(a, a))) * a;
}

// View space: x right, y up, z towards the viewer.
Vec turned(Vec p) {
    const double a = TurnAboutUp * std::numbers::pi / 180.0;
    const double b = TiltTowardsViewer * std::numbers::pi / 180.0;
    const Vec q{std::cos(a) * p.x + std::sin(a) * p.z, p.y, -std::sin(a) * p.x + std::cos(a) * p.z};
    return {q.x, std::cos(b) * q.y - std::sin(b) * q.z, std::sin(b) * q.y + std::cos(b) * q.z};
}

struct Triangle {
    std::array<Vec, 3> corners;
};

// The 24 outer faces: a tetrahedral cap on each face of an octahedron, its
// tip at the corner of the cube that the octahedron face looks at.
std::vector<Triangle> stellatedOctahedron() {
    std::vector<Triangle> faces;
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sy = -1; sy <= 1; sy += 2) {
            for (int sz = -1; sz <= 1; sz += 2) {
                const Vec a{double(sx), 0, 0};
                const Vec b{0, double(sy), 0};
                const Vec c{0, 0, double(sz)};
                const Vec tip{double(sx), double(sy), double(sz)};
                const std::array<Vec, 3> base{a, b, c};
                for (int i = 0; i < 3; ++i) {
                    Triangle t{{base[i], base[(i + 1) % 3], tip}};
                    // Wind every face outwards.
                    const Vec n = cross(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0]);
                    if (dot(n, t.corners[0] + t.corners[1] + t.corners[2]) < 0) {
                        std::swap(t.corners[1], t.corners[2]);
                    }
                    faces.push_back(t);
                }
            }
        }
    }
    return faces;
}

QColor shade(double light) {
    const double t = std::clamp(0.2 + 0.8 * light, 0.0, 1.0);
    const auto mix = [t](int from, int to) { return int(std::lround(from + (to - from) * t)); };
    return {mix(DarkBrown.red(), Orange.red()), mix(DarkBrown.green(), Orange.green()),
            mix(DarkBrown.blue(), Orange.blue())};
}

struct Drawn {
    double depth;
    QPolygonF outline;
    QColor fill;
};

// The faces turned towards the viewer, back to front, for an icon `side`
// pixels wide.
std::vector<Drawn> visibleFaces(int side) {
    const Vec light = normalised({-0.45, 0.65, 0.6});
    const double scale = FigureRadius * (double(side) / IconSize) / std::sqrt(3.0);
    const double centre = side / 2.0;
    std::vector<Drawn> drawn;
    for (const Triangle& face : stellatedOctahedron()) {
        std::array<Vec, 3> v{turned(face.corners[0]), turned(face.corners[1]),
                             turned(face.corners[2])};
        const Vec normal = normalised(cross(v[1] - v[0], v[2] - v[0]));
        if (normal.z <= 0) {
            continue; // turned away
        }
        QPolygonF outline;
        for (const Vec& p : v) {
            outline << QPointF(centre + scale * p.x, centre - scale * p.y);
        }
        drawn.push_back(
            {(v[0].z + v[1].z + v[2].z) / 3.0, outline, shade(std::max(0.0, dot(normal, light)))});
    }
    std::sort(drawn.begin(), drawn.end(),
              [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
    return drawn;
}

double outlineWidth(int side) {
    return 0.7 * (double(side) / IconSize);
}

QImage render(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Outline, outlineWidth(side)));
    for (const Drawn& d : visibleFaces(side)) {
        painter.setBrush(d.fill);
        painter.drawPolygon(d.outline);
    }
    return image;
}

// The same faces as polygons on a 64-unit canvas.
QByteArray svgFile() {
    QByteArray out;
    const auto number = [](double value) { return QByteArray::number(value, 'f', 3); };
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           QByteArray::number(IconSize) + "\" height=\"" + QByteArray::number(IconSize) +
           "\" viewBox=\"0 0 " + QByteArray::number(IconSize) + " " + QByteArray::number(IconSize) +
           "\">\n";
    out += "<g stroke=\"" + Outline.name().toLatin1() + "\" stroke-width=\"" +
           number(outlineWidth(IconSize)) + "\" stroke-linejoin=\"round\">\n";
    for (const Drawn& d : visibleFaces(IconSize)) {
        out += "<polygon fill=\"" + d.fill.name().toLatin1() + "\" points=\"";
        for (qsizetype i = 0; i < d.outline.size(); ++i) {
            out += (i > 0 ? " " : "") + number(d.outline[i].x()) + "," + number(d.outline[i].y());
        }
        out += "\"/>\n";
    }
    out += "</g>\n</svg>\n";
    return out;
}

using Rgb = std::array<int, 3>;

struct Box {
    std::vector<Rgb> colours;
};

// Median cut over the opaque colours, weighted by use; at most `count` entries.
std::vector<Rgb> palette(const std::map<Rgb, int>& histogram, std::size_t count) {
    std::vector<Rgb> all;
    for (const auto& [colour, uses] : histogram) {
        all.push_back(colour);
    }
    if (all.size() <= count) {
        return all;
    }
    std::vector<Box> boxes{{all}};
    while (boxes.size() < count) {
        auto widest = boxes.end();
        int widestRange = 0;
        int widestChannel = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->colours.size() < 2) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const auto [lo, hi] =
                    std::minmax_element(it->colours.begin(), it->colours.end(),
                                        [c](const Rgb& a, const Rgb& b) { return a[c] < b[c]; });
                if ((*hi)[c] - (*lo)[c] > widestRange) {
                    widestRange = (*hi)[c] - (*lo)[c];
                    widest = it;
                    widestChannel = c;
                }
            }
        }
        if (widest == boxes.end()) {
            break;
        }
        std::vector<Rgb> colours = std::move(widest->colours);
        std::sort(colours.begin(), colours.end(),
                  [c = widestChannel](const Rgb& a, const Rgb& b) { return a[c] < b[c]; });
        const auto half = colours.begin() + std::ptrdiff_t(colours.size() / 2);
        widest->colours.assign(colours.begin(), half);
        boxes.push_back({std::vector<Rgb>(half, colours.end())});
    }
    std::vector<Rgb> result;
    for (const Box& box : boxes) {
        std::array<long, 3> sum{};
        long weight = 0;
        for (const Rgb& colour : box.colours) {
            const int uses = histogram.at(colour);
            for (int c = 0; c < 3; ++c) {
                sum[c] += long(colour[c]) * uses;
            }
            weight += uses;
        }
        result.push_back({int(sum[0] / weight), int(sum[1] / weight), int(sum[2] / weight)});
    }
    return result;
}

int nearest(const std::vector<QRgb>& table, const Rgb& colour) {
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < int(table.size()); ++i) {
        const long dr = qRed(table[i]) - colour[0];
        const long dg = qGreen(table[i]) - colour[1];
        const long db = qBlue(table[i]) - colour[2];
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Entry 0 is the transparent one; every drawn pixel is made fully opaque.
QImage indexed(const QImage& argb) {
    std::map<Rgb, int> histogram;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            if (c.alpha() >= OpaqueAlpha) {
                ++histogram[{c.red(), c.green(), c.blue()}];
            }
        }
    }
    std::vector<QRgb> table{qRgba(0, 0, 0, 0)};
    for (const Rgb& colour : palette(histogram, MaxColours - 1)) {
        table.push_back(qRgb(colour[0], colour[1], colour[2]));
    }
    QImage out(argb.size(), QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(table.begin(), table.end()));
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            out.setPixel(x, y,
                         c.alpha() >= OpaqueAlpha
                             ? uint(nearest(table, {c.red(), c.green(), c.blue()}))
                             : 0u);
        }
    }
    return out;
}

void putLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
}

// A 40-byte bitmap header for an icon image: the height counts the colour
// rows and the mask rows.
void putDibHeader(QByteArray& out, int w, int h, int bitsPerPixel, int pixelBytes, int colours) {
    putLe(out, 40, 4);
    putLe(out, std::uint32_t(w), 4);
    putLe(out, std::uint32_t(2 * h), 4);
    putLe(out, 1, 2);
    putLe(out, std::uint32_t(bitsPerPixel), 2);
    putLe(out, 0, 4); // uncompressed
    putLe(out, std::uint32_t(pixelBytes), 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    putLe(out, std::uint32_t(colours), 4);
    putLe(out, 0, 4);
}

// The AND mask (1 = transparent), bottom-up, rows padded to four bytes.
void putMask(QByteArray& out, const QImage& image, const auto& isTransparent) {
    const int w = image.width();
    const int maskRow = ((w + 31) / 32) * 4;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x) {
            if (isTransparent(x, y)) {
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
}

int maskBytes(const QImage& image) {
    return ((image.width() + 31) / 32) * 4 * image.height();
}

// One 8-bit image: colour table, pixels bottom-up, then the mask.
QByteArray indexedIcoImage(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    const int pixelRow = (w + 3) / 4 * 4;
    QByteArray out;
    putDibHeader(out, w, h, 8, pixelRow * h + maskBytes(image), MaxColours);
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < MaxColours; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < pixelRow; ++x) {
            out.append(char(x < w ? image.pixelIndex(x, y) : 0));
        }
    }
    putMask(out, image, [&image](int x, int y) { return image.pixelIndex(x, y) == 0; });
    return out;
}

// One 32-bit image with its alpha channel, pixels bottom-up, then the mask
// for readers that ignore the alpha.
QByteArray colourIcoImage(const QImage& argb) {
    const int w = argb.width();
    const int h = argb.height();
    QByteArray out;
    putDibHeader(out, w, h, 32, 4 * w * h + maskBytes(argb), 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = argb.pixel(x, y);
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append(char(qAlpha(c)));
        }
    }
    putMask(out, argb, [&argb](int x, int y) { return qAlpha(argb.pixel(x, y)) == 0; });
    return out;
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct IcoImage {
    int side;
    int colours; // 0: more than 256
    int bitsPerPixel;
    QByteArray data;
};

// The directory of images, then the images in its order. A side of 256 is
// written as 0.
QByteArray icoFile(const std::vector<IcoImage>& images) {
    QByteArray out;
    putLe(out, 0, 2);
    putLe(out, 1, 2); // icon
    putLe(out, std::uint32_t(images.size()), 2);
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const IcoImage& image : images) {
        out.append(char(image.side & 0xFF));
        out.append(char(image.side & 0xFF));
        out.append(char(image.colours & 0xFF));
        out.append(char(0));
        putLe(out, 1, 2); // planes
        putLe(out, std::uint32_t(image.bitsPerPixel), 2);
        putLe(out, std::uint32_t(image.data.size()), 4);
        putLe(out, offset, 4);
        offset += std::uint32_t(image.data.size());
    }
    for (const IcoImage& image : images) {
        out.append(image.data);
    }
    return out;
}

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
