/*
 * Builds one solid star-shaped figure from triangles, turns it to a fixed view and gives it out
 * either as pixels or as SVG text. Both outputs take their polygons from visibleFaces, which calls
 * stellatedOctahedron for the faces and turned for their place in view space, then drops the far
 * side, shades the rest and sorts them. The outputs must keep that order, since each polygon
 * simply covers what was drawn before it. Lengths are given for IconSize and scaled to the wanted
 * side, and no state is kept between calls.
 */
#include "icondrawing.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace icongen {
namespace {

// With the centre 32 pixels from each edge at IconSize, a tip lying flat in the picture plane
// still leaves 3 pixels for the outline.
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
    // First the turn about the vertical axis, then the tilt about the horizontal one; swapping
    // them would give another view. The tilt takes (0, 1, 0) to (0, cos b, sin b), so the upper
    // side leans towards the viewer.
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
                    // The corner sum points from the origin to the face, so a negative product
                    // means the normal points inwards. For signs +1, +1, +1 and i = 0 the normal
                    // is (1, 1, -1) and the sum (2, 2, 1), giving 3: kept. Flipping one sign
                    // mirrors the face and makes a swap necessary.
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
    // The floor of 0.2 keeps unlit faces apart from pure DarkBrown: light 0 gives (125, 64, 14),
    // light 1 gives Orange itself.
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
    // A tip is a cube corner at distance sqrt(3) from the origin, so dividing by that puts it
    // FigureRadius away. For side 16 the radius becomes 7.25 pixels.
    const double scale = FigureRadius * (double(side) / IconSize) / std::sqrt(3.0);
    const double centre = side / 2.0;
    std::vector<Drawn> drawn;
    for (const Triangle& face : stellatedOctahedron()) {
        std::array<Vec, 3> v{turned(face.corners[0]), turned(face.corners[1]),
                             turned(face.corners[2])};
        const Vec normal = normalised(cross(v[1] - v[0], v[2] - v[0]));
        // The projection is parallel, so the sign of z alone decides. This relies on the outward
        // winding and also drops faces seen exactly edge-on.
        if (normal.z <= 0) {
            continue; // turned away
        }
        QPolygonF outline;
        for (const Vec& p : v) {
            // Pixel rows count downwards while y points up in view space, hence the minus.
            outline << QPointF(centre + scale * p.x, centre - scale * p.y);
        }
        drawn.push_back(
            {(v[0].z + v[1].z + v[2].z) / 3.0, outline, shade(std::max(0.0, dot(normal, light)))});
    }
    // The figure is not convex, so faces turned to the viewer can still overlap; the smallest mean
    // z is the farthest and goes first.
    std::sort(drawn.begin(), drawn.end(),
              [](const Drawn& a, const Drawn& b) { return a.depth < b.depth; });
    return drawn;
}

double outlineWidth(int side) {
    return 0.7 * (double(side) / IconSize);
}

} // namespace

QImage render(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the background must be cleared before painting.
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

QByteArray svgFile() {
    QByteArray out;
    // QByteArray::number ignores the locale, so the decimal separator stays a point and cannot
    // clash with the comma between x and y.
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

} // namespace icongen
