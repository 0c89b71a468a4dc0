// Draws the program icon: a stellated octahedron (two interlocked
// tetrahedra) in shaded orange and brown on a transparent background, 64 x 64
// pixels, reduced to at most 256 colours. Writes kaleidozyklus.png (indexed,
// transparent palette entry) and kaleidozyklus.ico (one 8-bit image with its
// transparency mask) into the folder given as the only argument.
//
// Usage: kaleido_icongen <output folder>

#include <QColor>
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
#include <vector>

namespace {

constexpr int IconSize = 64;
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

QImage render() {
    QImage image(IconSize, IconSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Vec light = normalised({-0.45, 0.65, 0.6});
    const double scale = FigureRadius / std::sqrt(3.0);
    const double centre = IconSize / 2.0;

    struct Drawn {
        double depth;
        QPolygonF outline;
        QColor fill;
    };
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
    painter.setPen(QPen(Outline, 0.7));
    for (const Drawn& d : drawn) {
        painter.setBrush(d.fill);
        painter.drawPolygon(d.outline);
    }
    return image;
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

// One 8-bit image: colour table, pixels bottom-up, then the AND mask
// (1 = transparent), rows padded to four bytes.
QByteArray icoFile(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    const int pixelRow = (w + 3) / 4 * 4;
    const int maskRow = ((w + 31) / 32) * 4;
    const int imageBytes = 40 + MaxColours * 4 + pixelRow * h + maskRow * h;
    QByteArray out;
    putLe(out, 0, 2);
    putLe(out, 1, 2); // icon
    putLe(out, 1, 2); // one image
    out.append(char(w));
    out.append(char(h));
    out.append(char(0)); // 256 colours
    out.append(char(0));
    putLe(out, 1, 2); // planes
    putLe(out, 8, 2); // bits per pixel
    putLe(out, std::uint32_t(imageBytes), 4);
    putLe(out, 22, 4); // offset of the image
    putLe(out, 40, 4);
    putLe(out, std::uint32_t(w), 4);
    putLe(out, std::uint32_t(2 * h), 4); // colour rows and mask rows
    putLe(out, 1, 2);
    putLe(out, 8, 2);
    putLe(out, 0, 4); // uncompressed
    putLe(out, std::uint32_t(pixelRow * h + maskRow * h), 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    putLe(out, MaxColours, 4);
    putLe(out, 0, 4);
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
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x) {
            if (image.pixelIndex(x, y) == 0) {
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kaleido_icongen <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QImage icon = indexed(render());
    if (!icon.save(folder + QStringLiteral("/kaleidozyklus.png"), "PNG")) {
        std::fprintf(stderr, "cannot write kaleidozyklus.png\n");
        return 1;
    }
    QFile ico(folder + QStringLiteral("/kaleidozyklus.ico"));
    if (!ico.open(QIODevice::WriteOnly) || ico.write(icoFile(icon)) < 0) {
        std::fprintf(stderr, "cannot write kaleidozyklus.ico\n");
        return 1;
    }
    return 0;
}
