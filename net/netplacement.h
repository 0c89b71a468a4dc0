#pragma once
// Which tetrahedra make a row, and where the rows go, page by page: in a
// frame of the page's room for the net where rows run along u and stack
// along v, so that the same rows serve a page held upright or turned.

#include "netrows.h"
#include "point2.h"

#include <functional>
#include <optional>
#include <vector>

namespace kaleido {

struct PlacedRow {
    Row row;
    int page;
    Point2 shift; // from the row's coordinates to the frame's
};

struct NetFrame {
    std::function<double(int page)> along;  // room for a row's length, mm
    std::function<double(int page)> across; // room for the rows stacked, mm
};

// Rows of consecutive tetrahedra, each as long as the room allows and all
// of about the same length, each slid up into the notches of the one above.
// With `spread` pages, each page takes no more than its share of the
// tetrahedra left, so that those pages fill evenly. Nothing when a row does
// not fit a page of its own, or when it takes more than `maxPages` (0: any).
std::optional<std::vector<PlacedRow>> placeRows(const RowBuilder& bd, const NetFrame& frame,
                                                int spread, int maxPages);

} // namespace kaleido
