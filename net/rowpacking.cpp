#include "rowpacking.h"

#include <utility>

namespace kaleido {
namespace {

// Moved by (dx, dy), convex piece b overlaps convex piece a exactly when
// (dx, dy) lies inside a - b: so the dy that overlap, at this dx, are the
// open range where the vertical line x = dx crosses the hull of the
// differences a_i - b_j. An empty range comes back with lo >= hi.
std::pair<double, double> blockedShifts(const std::vector<Point2>& a, const std::vector<Point2>& b,
                                        double dx) {
    std::vector<Point2> d;
    for (const Point2& p : a) {
        for (const Point2& q : b) {
            d.push_back({p.x - q.x, p.y - q.y});
        }
    }
    double lo = 1e300;
    double hi = -1e300;
    for (std::size_t i = 0; i < d.size(); ++i) {
        for (std::size_t j = i; j < d.size(); ++j) {
            const Point2 p = d[i];
            const Point2 q = d[j];
            if ((p.x - dx) * (q.x - dx) > 0.0) {
                continue;
            }
            double y = p.y;
            if (p.x != q.x) {
                y = p.y + (q.y - p.y) * ((dx - p.x) / (q.x - p.x));
            } else if (p.x != dx) {
                continue;
            }
            lo = y < lo ? y : lo;
            hi = y > hi ? y : hi;
        }
    }
    return {lo, hi};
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
    std::vector<std::pair<double, double>> blocked;
    for (const auto& a : placed) {
        for (const auto& b : pieces) {
            const auto [lo, hi] = blockedShifts(a, b, dx);
            if (lo < hi) {
                blocked.emplace_back(lo - RowGapMm, hi + RowGapMm);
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
