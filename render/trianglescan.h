#pragma once
// Scan conversion of one triangle in whole numbers: which pixels of each
// row lie in it by their corner points and which by their centres, edges
// included. The picture fill paints the rows handed on; nothing here knows
// pictures.

#include "texelblend.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kaleido {

// An edge's weight w(X, Y) = a * X + b * Y + c; within the guard band
// every term fits 64 bits.
struct Edge {
    std::int64_t a;
    std::int64_t b;
    std::int64_t c;
};

// The columns of each row, from the top down, where a * x + b * y + c >= 0
// for all three edges. An edge's bound is floor(k / |a|) with k = b * y + c;
// from row to row it moves by the whole quotient and the remainder of
// b / |a|, so that no row divides.
class Spans {
public:
    Spans(const std::array<Edge, 3>& edges, std::int64_t top) {
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const Edge& e = edges[i];
            Bound& bound = bounds_[i];
            const std::int64_t k = e.b * top + e.c;
            if (e.a == 0) {
                bound.quotient = k; // the weight itself, which must not go below 0
                bound.stepQuotient = e.b;
                continue;
            }
            bound.side = e.a > 0 ? Side::Left : Side::Right;
            bound.divisor = e.a > 0 ? e.a : -e.a;
            bound.quotient = texelblend::floorDiv(k, bound.divisor);
            bound.remainder = k - bound.quotient * bound.divisor;
            bound.stepQuotient = texelblend::floorDiv(e.b, bound.divisor);
            bound.stepRemainder = e.b - bound.stepQuotient * bound.divisor;
        }
    }

    // Narrows [from, to] to this row's span, false if it is empty, and
    // moves on to the next row.
    bool next(std::int64_t& from, std::int64_t& to) {
        bool open = true;
        for (Bound& bound : bounds_) {
            switch (bound.side) {
            case Side::Flat:
                open = open && bound.quotient >= 0;
                bound.quotient += bound.stepQuotient;
                continue;
            case Side::Left:
                from = std::max(from, -bound.quotient); // x >= ceil(-k / a)
                break;
            case Side::Right:
                to = std::min(to, bound.quotient);
                break;
            }
            // Without a branch: whether the remainder carries follows the
            // slope, which no predictor guesses.
            bound.remainder += bound.stepRemainder;
            const bool carries = bound.remainder >= bound.divisor;
            bound.remainder -= carries ? bound.divisor : 0;
            bound.quotient += bound.stepQuotient + static_cast<std::int64_t>(carries);
        }
        return open && from <= to;
    }

private:
    enum class Side { Flat, Left, Right };
    struct Bound {
        Side side = Side::Flat;
        std::int64_t divisor = 1;
        std::int64_t quotient = 0;
        std::int64_t remainder = 0; // 0 <= remainder < divisor
        std::int64_t stepQuotient = 0;
        std::int64_t stepRemainder = 0;
    };
    std::array<Bound, 3> bounds_;
};

// The same edges for the pixels' centres: w(x + 1/2, y + 1/2) >= 0 is
// 2 * w(x, y) + a + b >= 0, and w is whole, so w(x, y) + floor((a + b) / 2)
// >= 0.
std::array<Edge, 3> atCentres(const std::array<Edge, 3>& edges);

// This row's pixels, by their corners and by their centres; false for a
// row with none. A sliver thinner than a pixel may leave the two apart.
struct RowSpans {
    std::int64_t cornersFrom = 0;
    std::int64_t cornersTo = 0;
    std::int64_t centresFrom = 0;
    std::int64_t centresTo = 0;
    bool byCorners = false;
    bool byCentres = false;
};

class TriangleRows {
public:
    TriangleRows(const std::array<Edge, 3>& edges, const std::array<Edge, 3>& centres,
                 std::int64_t top, std::int64_t right)
        : corners_(edges, top), centres_(centres, top), right_(right) {}

    RowSpans next() {
        RowSpans row{0, right_, 0, right_};
        row.byCorners = corners_.next(row.cornersFrom, row.cornersTo);
        row.byCentres = centres_.next(row.centresFrom, row.centresTo);
        return row;
    }

private:
    Spans corners_;
    Spans centres_;
    std::int64_t right_;
};

// Hands `painter` the pixels of each row from `top` to `bottom` as
// paint(y, from, to): by their corners and by their centres, one span where
// the two meet.
template <typename Painter>
void scanRows(Painter& painter, const std::array<Edge, 3>& edges,
              const std::array<Edge, 3>& centres, std::int64_t top, std::int64_t bottom,
              std::int64_t right) {
    TriangleRows rows(edges, centres, top, right);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const RowSpans row = rows.next();
        if (row.byCorners && row.byCentres && row.centresFrom <= row.cornersTo + 1 &&
            row.cornersFrom <= row.centresTo + 1) {
            painter.paint(y, std::min(row.cornersFrom, row.centresFrom),
                          std::max(row.cornersTo, row.centresTo));
            continue;
        }
        if (row.byCorners) {
            painter.paint(y, row.cornersFrom, row.cornersTo);
        }
        if (row.byCentres) {
            painter.paint(y, row.centresFrom, row.centresTo);
        }
    }
}

// The first row from `top` with a pixel to paint, or `bottom`.
std::int64_t firstRow(const std::array<Edge, 3>& edges, const std::array<Edge, 3>& centres,
                      std::int64_t top, std::int64_t bottom, std::int64_t right);

} // namespace kaleido
