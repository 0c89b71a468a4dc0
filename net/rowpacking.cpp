#include "rowpacking.h"

#include "plane.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kaleido {
namespace {

// A hair more than the gap, so that rounding never leaves it short.
constexpr double Clearance = RowGapMm + 1e-9;

// The convex hull, anticlockwise in x-right, y-up terms (monotone chain).
std::vector<Point2> hull(std::vector<Point2> points) {
    std::sort(points.begin(), points.end(),
              [](Point2 a, Point2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        return points;
    }
    std::vector<Point2> out(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(out[k - 1] - out[k - 2], points[i] - out[k - 2]) <= 0.0) {
            --k;
        }
        out[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, low = k + 1; i-- > 0;) {
        while (k >= low && cross(out[k - 1] - out[k - 2], points[i] - out[k - 2]) <= 0.0) {
            --k;
        }
        out[k++] = points[i];
    }
    out.resize(k - 1);
    return out;
}

struct Range {
    double lo = 1e300;
    double hi = -1e300;
    void add(double y) {
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
};

// Where the vertical line x = c crosses the polygon's edges.
void crossings(const std::vector<Point2>& polygon, double c, Range& range) {
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2 p = polygon[k];
        const Point2 q = polygon[(k + 1) % polygon.size()];
        if ((p.x - c) * (q.x - c) > 0.0) {
            continue;
        }
        if (p.x == q.x) {
            range.add(p.y);
            range.add(q.y);
        } else {
            range.add(p.y + (q.y - p.y) * ((c - p.x) / (q.x - p.x)));
        }
    }
}

// Where the line x = c runs within `radius` of the segment pq.
void capsule(Point2 p, Point2 q, double c, double radius, Range& range) {
    for (const Point2 end : {p, q}) {
        const double off = c - end.x;
        if (std::abs(off) <= radius) {
            const double half = std::sqrt(radius * radius - off * off);
            range.add(end.y - half);
            range.add(end.y + half);
        }
    }
    const double len = length(q - p);
    if (len > 0.0) {
        const Point2 n{-(q.y - p.y) * radius / len, (q.x - p.x) * radius / len};
        crossings({p + n, q + n, q - n, p - n}, c, range);
    }
}

// Moved by (dx, dy), convex piece b comes closer than the clearance to
// convex piece a exactly when (dx, dy) lies within that distance of the
// differences a - b: so the blocked dy, at this dx, are where the vertical
// line x = dx runs that close to their hull. An empty range comes back with
// lo >= hi.
std::pair<double, double> blockedShifts(const std::vector<Point2>& a, const std::vector<Point2>& b,
                                        double dx) {
    std::vector<Point2> d;
    for (const Point2& p : a) {
        for (const Point2& q : b) {
            d.push_back(p - q);
        }
    }
    const std::vector<Point2> h = hull(std::move(d));
    Range range;
    for (std::size_t k = 0; k < h.size(); ++k) {
        capsule(h[k], h[(k + 1) % h.size()], dx, Clearance, range);
    }
    return {range.lo, range.hi};
}

Box boxOf(const std::vector<Point2>& piece) {
    Box box;
    for (const Point2& p : piece) {
        box.add(p);
    }
    return box;
}

} // namespace

void Box::add(Point2 p) {
    minX = p.x < minX ? p.x : minX;
    minY = p.y < minY ? p.y : minY;
    maxX = p.x > maxX ? p.x : maxX;
    maxY = p.y > maxY ? p.y : maxY;
}

std::vector<std::vector<Point2>> rowPieces(const Row& row, double tabMm) {
    std::vector<std::vector<Point2>> pieces;
    for (const Tri& t : row.tris) {
        pieces.emplace_back(t.p.begin(), t.p.end());
    }
    for (const RowTab& tab : row.tabs) {
        pieces.push_back(tabOutline(row.tris[static_cast<std::size_t>(tab.tri)], tab.edge, tabMm));
    }
    return pieces;
}

Box rowBox(const Row& row, double tabMm) {
    Box box;
    for (const auto& piece : rowPieces(row, tabMm)) {
        for (const Point2& p : piece) {
            box.add(p);
        }
    }
    return box;
}

double lowestFree(const std::vector<std::vector<Point2>>& placed,
                  const std::vector<std::vector<Point2>>& pieces, double dx, double from) {
    std::vector<Box> boxes;
    for (const auto& b : pieces) {
        boxes.push_back(boxOf(b));
    }
    std::vector<std::pair<double, double>> blocked;
    for (const auto& a : placed) {
        const Box box = boxOf(a);
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            // Pieces side by side, further apart than the clearance, never meet.
            if (boxes[k].minX + dx > box.maxX + Clearance ||
                boxes[k].maxX + dx < box.minX - Clearance) {
                continue;
            }
            const auto [lo, hi] = blockedShifts(a, pieces[k], dx);
            if (lo < hi) {
                blocked.emplace_back(lo, hi);
            }
        }
    }
    double dy = from;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [lo, hi] : blocked) {
            if (lo < dy && dy < hi) {
                dy = hi;
                moved = true;
            }
        }
    }
    return dy;
}

} // namespace kaleido
