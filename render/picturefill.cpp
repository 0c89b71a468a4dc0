#include "picturefill.h"
#include "texelblend.h"
#include "texelruns.h"
#include "trianglescan.h"

#include "fillcrew.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace kaleido {
namespace {

using namespace texelblend;

std::int64_t toFixed(double v) {
    return static_cast<std::int64_t>(
        std::llround(std::clamp(v, -CornerLimit, CornerLimit) * (1 << CornerBits)));
}

// w(X, Y) = a * X + b * Y + c, exact.
struct Linear {
    std::int64_t a = 0;
    std::int64_t b = 0;
    Wide c = 0;
};

// One picture coordinate from row to row: exact at the first row, then
// moved by rounded steps down and across, so that no row divides in 128 bits.
class Walk {
public:
    Walk(const Linear& n, std::int64_t d) : n_(n), d_(d) {
        across_ = floorDiv(Wide{n.a} << (StepBits - CornerBits), Wide{d});
        down_ = floorDiv(Wide{n.b} << (StepBits - CornerBits), Wide{d});
    }

    Wide across() const { return across_; }
    Wide down() const { return down_; }

    // False only for corners far outside any picture.
    bool at(std::int64_t x, std::int64_t y, Along& out) {
        if (!begun_) {
            value_ = exactAt(x, y);
            begun_ = true;
        } else {
            value_ += down_ * (y - y_) + across_ * (x - x_);
        }
        x_ = x;
        y_ = y;
        if (!fits(value_) || !fits(across_)) {
            return false;
        }
        out = {static_cast<std::int64_t>(value_), static_cast<std::int64_t>(across_)};
        return true;
    }

    // The same where every value the walk takes is known to fit 64 bits,
    // as are its steps: then the steps' sum, taken modulo 2^64, is the
    // exact one, and no row needs 128 bits or a check.
    Along inside(std::int64_t x, std::int64_t y) {
        if (!begun_) {
            quick_ = static_cast<std::uint64_t>(exactAt(x, y));
            begun_ = true;
        } else {
            quick_ += static_cast<std::uint64_t>(down_) * static_cast<std::uint64_t>(y - y_) +
                      static_cast<std::uint64_t>(across_) * static_cast<std::uint64_t>(x - x_);
        }
        x_ = x;
        y_ = y;
        return {static_cast<std::int64_t>(quick_), static_cast<std::int64_t>(across_)};
    }

private:
    Wide exactAt(std::int64_t x, std::int64_t y) const {
        return floorDiv((Wide{n_.a} * x + Wide{n_.b} * y + n_.c) << (StepBits - CornerBits),
                        Wide{d_});
    }

    Linear n_;
    std::int64_t d_;
    Wide across_ = 0;
    Wide down_ = 0;
    Wide value_ = 0;
    std::uint64_t quick_ = 0;
    bool begun_ = false;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

bool isFourBytes(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// Steps below this many texels a pixel, both ways, show the picture larger
// than it is: only then is it blended. Otherwise it was made as fine as the
// view (paintedpictures.h), and the nearest texel serves, for a third of
// the work.
constexpr Wide SmoothStep = Wide{3} << (StepBits - 2);

bool magnifies(const Walk& u, const Walk& v) {
    const auto shorter = [](Wide x, Wide y) { return x * x + y * y < SmoothStep * SmoothStep; };
    return fits(u.across()) && fits(v.across()) && fits(u.down()) && fits(v.down()) &&
           shorter(u.across(), v.across()) && shorter(u.down(), v.down());
}

// Past this many texels a pixel, either way, a triangle reads the next
// coarser level, so that no pixel stands for much more than one texel of
// what it reads: each of its texels is the mean of those it replaces, where
// the nearest texel of the finer level would alias, and the texels a frame
// reads stay close to the pixels it writes.
constexpr Wide CoarserFrom = Wide{3} << (StepBits - 1);
constexpr std::size_t MostLevels = 20;

std::size_t levelFor(const Walk& u, const Walk& v, std::size_t count) {
    if (!fits(u.across()) || !fits(v.across()) || !fits(u.down()) || !fits(v.down())) {
        return 0;
    }
    const Wide longest = std::max(u.across() * u.across() + v.across() * v.across(),
                                  u.down() * u.down() + v.down() * v.down());
    std::size_t level = 0;
    while (level + 1 < std::min(count, MostLevels)) {
        const Wide reach = CoarserFrom << level;
        if (longest <= reach * reach) {
            break;
        }
        ++level;
    }
    return level;
}

// The range one picture coordinate's samples may take in a triangle: its
// corners' values, widened by the half pixel up and left at which a pixel
// taken for its centre samples, and by how far the walk's rounded steps
// may drift from the exact values, one unit a step at most.
struct Reach {
    Wide low;
    Wide high;
};

Reach reachOf(double c0, double c1, double c2, const Walk& walk, Wide drift) {
    const auto at = [](double c) { return Wide{toFixed(c)} << (StepBits - CornerBits); };
    const Wide a = at(c0);
    const Wide b = at(c1);
    const Wide c = at(c2);
    const Wide towardsCentre = -(walk.across() + walk.down()) / 2;
    return {std::min({a, b, c}) + std::min<Wide>(0, towardsCentre - 2) - drift,
            std::max({a, b, c}) + std::max<Wide>(0, towardsCentre + 2) + drift};
}

// Whether every sample of the triangle's rows lies where the row painters
// read without looking: then the rows need no rim checks, and the walks fit
// 64 bits. Rows of at most `columns` pixels, from `rows` rows.
bool samplesInside(const std::array<PicturePoint, 3>& t, const Walk& u, const Walk& v, bool smooth,
                   const Texels& picture, std::int64_t rows, std::int64_t columns) {
    if (!fits(u.across()) || !fits(u.down()) || !fits(v.across()) || !fits(v.down())) {
        return false;
    }
    // Two row starts a row at most, each a step down and some across, and
    // the steps along the row.
    const Wide drift = Wide{rows + 1} * 2 * (columns + 1) + columns;
    const Reach reachU = reachOf(t[0].x, t[1].x, t[2].x, u, drift);
    const Reach reachV = reachOf(t[0].y, t[1].y, t[2].y, v, drift);
    const Wide width = Wide{picture.width} << StepBits;
    const Wide height = Wide{picture.height} << StepBits;
    const auto holds = [](const Reach& r, Wide low, Wide high) {
        return r.low >= low && r.high <= high;
    };
    if (smooth) {
        // Less half a texel, between the first texel centre and the last.
        const Wide oneTexel = Wide{1} << StepBits;
        return holds(reachU, HalfTexel, width - oneTexel + HalfTexel - 1) &&
               holds(reachV, HalfTexel, height - oneTexel + HalfTexel - 1);
    }
    return holds(reachU, 0, width - 1) && holds(reachV, 0, height - 1);
}

// Paints rows of one triangle from one picture. A copy paints other rows
// with the same walks, begun where this one began.
struct RowPainter {
    Walk u;
    Walk v;
    Texels source;
    uchar* target;
    qsizetype stride;
    bool smooth;
    bool inside;
    bool whole = true;

    void paint(std::int64_t y, std::int64_t from, std::int64_t to) {
        auto* out = reinterpret_cast<QRgb*>(target + y * stride) + from;
        if (inside) {
            const Along su = u.inside(from, y);
            const Along sv = v.inside(from, y);
            if (smooth) {
                smoothRun(source, {su.start - HalfTexel, su.step}, {sv.start - HalfTexel, sv.step},
                          to - from + 1, out);
            } else {
                nearestRun(source, su, sv, to - from + 1, out);
            }
            return;
        }
        Along su;
        Along sv;
        if (!u.at(from, y, su) || !v.at(from, y, sv)) {
            whole = false;
            return;
        }
        const bool painted = smooth ? smoothRow(source, su, sv, to - from + 1, out)
                                    : nearestRow(source, su, sv, to - from + 1, out);
        whole = whole && painted;
    }
};

// A triangle of fewer pixels costs more to hand over than to paint. Larger
// ones go in parts of so many pixels, small enough that helpers who join
// late still find some.
constexpr std::int64_t SharedFrom = 65536;
constexpr std::int64_t PixelsPerPart = 8192;

// Twice the triangle's signed area: positive when its corners run
// clockwise on the screen.
std::int64_t doubleArea(const std::array<PixelPoint, 3>& p) {
    return std::int64_t{p[1].x - p[0].x} * (p[2].y - p[0].y) -
           std::int64_t{p[2].x - p[0].x} * (p[1].y - p[0].y);
}

// The image's rows from the triangle's top to its bottom.
struct RowRange {
    std::int64_t top;
    std::int64_t bottom;
};

RowRange rowsOn(const std::array<PixelPoint, 3>& p, const QImage& image) {
    return {std::max<std::int64_t>(0, std::min({p[0].y, p[1].y, p[2].y})),
            std::min<std::int64_t>(image.height() - 1, std::max({p[0].y, p[1].y, p[2].y}))};
}

// About the pixels a triangle of twice the area `doubled` paints within
// `rows` of an image `width` wide.
std::int64_t pixelsOf(std::int64_t doubled, RowRange rows, std::int64_t width) {
    return std::min<std::int64_t>(doubled / 2,
                                  std::max<std::int64_t>(0, rows.bottom - rows.top + 1) * width);
}

// The parts a crew shares a triangle of so many pixels in; 1 is the caller
// alone.
std::int64_t partsFor(std::int64_t pixels, const FillCrew* crew) {
    if (crew == nullptr || crew->size() <= 1 || pixels < SharedFrom) {
        return 1;
    }
    return std::min<std::int64_t>(pixels / PixelsPerPart, std::int64_t{crew->size()} * 8);
}

} // namespace

bool sharedByCrew(const std::array<PixelPoint, 3>& corners, const QImage& image,
                  const FillCrew* crew) {
    const std::int64_t d = doubleArea(corners);
    return partsFor(pixelsOf(d < 0 ? -d : d, rowsOn(corners, image), image.width()), crew) > 1;
}

bool fillTriangleFromPicture(QImage& image, const std::array<PixelPoint, 3>& corners,
                             const QImage& picture, const std::array<PicturePoint, 3>& texels) {
    return fillTriangleFromLevels(image, corners, std::span<const QImage>(&picture, 1), texels);
}

bool fillTriangleFromLevels(QImage& image, const std::array<PixelPoint, 3>& corners,
                            std::span<const QImage> levels,
                            const std::array<PicturePoint, 3>& texels, FillCrew* crew) {
    if (levels.empty() || image.isNull() || !isFourBytes(image)) {
        return false;
    }
    const QImage& base = levels[0];
    if (base.isNull() || !isFourBytes(base)) {
        return false;
    }
    std::array<PixelPoint, 3> p = corners;
    std::array<PicturePoint, 3> t = texels;
    std::int64_t d = doubleArea(p);
    if (d == 0) {
        return false;
    }
    if (d < 0) {
        std::swap(p[1], p[2]);
        std::swap(t[1], t[2]);
        d = -d;
    }
    const std::int64_t x0 = p[0].x;
    const std::int64_t y0 = p[0].y;
    // Weights of corners 1 and 2 times d; corner 0 takes the rest.
    Linear w1{p[2].y - y0, -(std::int64_t{p[2].x} - x0), 0};
    w1.c = -Wide{w1.a} * x0 - Wide{w1.b} * y0;
    Linear w2{-(std::int64_t{p[1].y} - y0), p[1].x - x0, 0};
    w2.c = -Wide{w2.a} * x0 - Wide{w2.b} * y0;
    const Linear w0{-w1.a - w2.a, -w1.b - w2.b, Wide{d} - w1.c - w2.c};
    // Corners within the guard band keep every weight within 64 bits.
    const auto edge = [](const Linear& w) {
        return Edge{w.a, w.b, static_cast<std::int64_t>(w.c)};
    };
    const std::array<Edge, 3> edges{edge(w0), edge(w1), edge(w2)};

    // A picture coordinate times d, in 1/256 texel, as a function of (X, Y).
    const auto along = [&](double c0, double c1, double c2) {
        const std::int64_t f0 = toFixed(c0);
        const std::int64_t d1 = toFixed(c1) - f0;
        const std::int64_t d2 = toFixed(c2) - f0;
        return Linear{w1.a * d1 + w2.a * d2, w1.b * d1 + w2.b * d2,
                      Wide{f0} * d + w1.c * d1 + w2.c * d2};
    };
    Walk walkU(along(t[0].x, t[1].x, t[2].x), d);
    Walk walkV(along(t[0].y, t[1].y, t[2].y), d);
    const std::size_t level = levelFor(walkU, walkV, levels.size());
    const QImage& picture = levels[level];
    if (picture.isNull() || !isFourBytes(picture)) {
        return false;
    }
    if (level > 0) {
        for (PicturePoint& corner : t) {
            corner = {std::ldexp(corner.x, -static_cast<int>(level)),
                      std::ldexp(corner.y, -static_cast<int>(level))};
        }
        walkU = Walk(along(t[0].x, t[1].x, t[2].x), d);
        walkV = Walk(along(t[0].y, t[1].y, t[2].y), d);
    }

    const Texels source{picture.constBits(), picture.bytesPerLine(), picture.width(),
                        picture.height()};
    const bool smooth = magnifies(walkU, walkV);
    uchar* target = image.bits();
    const qsizetype targetStride = image.bytesPerLine();
    const auto [top, bottom] = rowsOn(p, image);
    const std::int64_t right = image.width() - 1;
    const bool inside = samplesInside(t, walkU, walkV, smooth, source, bottom - top + 1, right + 1);
    RowPainter painter{walkU, walkV, source, target, targetStride, smooth, inside};
    const std::array<Edge, 3> centres = atCentres(edges);
    const auto rows = [&](RowPainter& on, std::int64_t from, std::int64_t to) {
        scanRows(on, edges, centres, from, to, right);
    };
    // Rows apart: the walks begin at the first painted row, and each copy
    // of them steps from there exactly as one walk down all rows would.
    const std::int64_t parts = partsFor(pixelsOf(d, {top, bottom}, right + 1), crew);
    if (parts <= 1) {
        rows(painter, top, bottom);
        return painter.whole;
    }
    const std::int64_t first = firstRow(edges, centres, top, bottom, right);
    rows(painter, top, first);
    if (first >= bottom) {
        return painter.whole;
    }
    const std::int64_t rest = bottom - first;
    std::atomic<bool> whole = painter.whole;
    crew->run(parts, [&](std::int64_t part) {
        RowPainter own = painter;
        rows(own, first + 1 + rest * part / parts, first + rest * (part + 1) / parts);
        if (!own.whole) {
            whole.store(false);
        }
    });
    return whole.load();
}

} // namespace kaleido
