#pragma once
// Where a row goes: its bounding box, and the highest place below the rows
// already on the page where its pieces keep clear of theirs.

#include "netrows.h"
#include "point2.h"

#include <vector>

namespace kaleido {

// Between the cut lines of two rows, so that scissors go between them.
inline constexpr double RowGapMm = 3.0;

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void add(Point2 p);
};

// The row's triangles and tabs.
Box rowBox(const Row& row, double tabMm);

// The row's pieces as convex polygons: its triangles, then its tabs.
std::vector<std::vector<Point2>> rowPieces(const Row& row, double tabMm);

// The smallest dy >= from at which no piece, moved by (dx, dy), comes
// closer than RowGapMm to a placed one.
double lowestFree(const std::vector<std::vector<Point2>>& placed,
                  const std::vector<std::vector<Point2>>& pieces, double dx, double from);

} // namespace kaleido
