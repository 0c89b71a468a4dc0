/*
 * Places rows greedily, without going back: each turn of the loop measures how many tetrahedra
 * fit, picks a row length, builds that row and slides it against the pieces already on the page. A
 * turn that finds no room opens a page and retries from the same tetrahedron, as the next page's
 * room may differ. Failing on an empty page ends the search.
 */
#include "netplacement.h"

#include "plane.h"
#include "rowpacking.h"

#include <algorithm>
#include <utility>

namespace kaleido {
namespace {

int ceilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// How many tetrahedra from `first` on fit a row `room` long.
int rowCapacity(const RowBuilder& bd, int first, double room) {
    // Stays 0 when even one tetrahedron with its tabs is too long.
    int fits = 0;
    for (int end = first; end < bd.n; ++end) {
        const Box box = rowBox(buildRow(bd, first, end), bd.tabMm);
        if (box.maxX - box.minX > room) {
            break;
        }
        fits = end - first + 1;
    }
    return fits;
}

} // namespace

std::optional<std::vector<PlacedRow>> placeRows(const RowBuilder& bd, const NetFrame& frame,
                                                int spread, int maxPages) {
    std::vector<PlacedRow> rows;
    std::vector<std::vector<Point2>> placed; // the pieces on the current page
    int page = 0;
    int budget = spread > 0 ? ceilDiv(bd.n, spread) : bd.n; // tetrahedra left for this page
    double rowTop = 0.0;
    const auto newPage = [&](int first) {
        ++page;
        placed.clear();
        rowTop = 0.0;
        // Shares are recomputed from what is left: 8 tetrahedra over 3 pages give 3, 3, 2. Pages
        // past the spread get no limit.
        budget = spread > page ? ceilDiv(bd.n - first, spread - page) : bd.n;
        return maxPages == 0 || page < maxPages;
    };
    for (int first = 0; first < bd.n;) {
        const bool fresh = placed.empty();
        const int capacity = rowCapacity(bd, first, frame.along(page));
        if (capacity == 0 || budget <= 0) {
            if (fresh || !newPage(first)) {
                return std::nullopt;
            }
            continue;
        }
        // Rows of even length; spread over pages, as long as the page's share allows.
        const int left = bd.n - first;
        // Without spread, 12 left at capacity 5 need 3 rows, so this one takes 4, not 5.
        const int size = spread > 0 ? std::min({capacity, left, budget})
                                    : ceilDiv(left, ceilDiv(left, capacity));
        Row row = buildRow(bd, first, first + size - 1);
        const Box box = rowBox(row, bd.tabMm);
        const double dx = -box.minX;
        // The last argument is the shift that puts this row's top level with the previous row's.
        const double dy =
            fresh ? -box.minY : lowestFree(placed, rowPieces(row, bd.tabMm), dx, rowTop - box.minY);
        if (dy + box.maxY > frame.across(page)) {
            if (fresh || !newPage(first)) {
                return std::nullopt;
            }
            continue;
        }
        const Point2 shift{dx, dy};
        for (const auto& piece : rowPieces(row, bd.tabMm)) {
            placed.emplace_back();
            for (const Point2& q : piece) {
                placed.back().push_back(q + shift);
            }
        }
        rowTop = dy + box.minY;
        budget -= size;
        // The move empties `row`, so its pieces must be taken before this.
        rows.push_back({std::move(row), page, shift});
        first += size;
    }
    return rows;
}

} // namespace kaleido
