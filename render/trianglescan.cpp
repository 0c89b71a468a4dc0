/*
 * Shifts a triangle's edges to pixel centres and finds the first row it reaches by corners or
 * centres.
 */
#include "trianglescan.h"

namespace kaleido {

std::array<Edge, 3> atCentres(const std::array<Edge, 3>& edges) {
    std::array<Edge, 3> centred = edges;
    for (Edge& e : centred) {
        // Moves the sample by half a pixel both ways: a + b = 3 adds 1, and -3 adds -2.
        e.c += (e.a + e.b) >> 1; // an arithmetic shift: the floor
    }
    return centred;
}

std::int64_t firstRow(const std::array<Edge, 3>& edges, const std::array<Edge, 3>& centres,
                      std::int64_t top, std::int64_t bottom, std::int64_t right) {
    // The rows come in order from top, so y must advance once per next().
    TriangleRows rows(edges, centres, top, right);
    for (std::int64_t y = top; y < bottom; ++y) {
        const RowSpans row = rows.next();
        if (row.byCorners || row.byCentres) {
            return y;
        }
    }
    // No row was reached; bottom itself is not scanned.
    return bottom;
}

} // namespace kaleido
