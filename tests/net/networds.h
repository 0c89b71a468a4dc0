#pragma once
// The net's words laid out without a real font, and where they stand: the
// box their letters can reach, their middle, and whether a point lies inside
// a face or a tab.

#include "netpage.h"
#include "point2.h"

#include <span>
#include <string>

namespace kaleido::test {

// Half the size per character: any font will do for the layout.
inline double fakeWidth(const std::string& text, double size, bool) {
    return 0.5 * size * static_cast<double>(text.size());
}

struct Box {
    double left, top, right, bottom;
};

// As far as the letters can reach.
inline Box boxOf(const NetText& t) {
    return {t.baseline.x, t.baseline.y - t.sizeMm, t.baseline.x + t.widthMm,
            t.baseline.y + 0.3 * t.sizeMm};
}

inline Point2 middleOf(const NetText& t) {
    return {t.baseline.x + 0.5 * t.widthMm, t.baseline.y - 0.36 * t.sizeMm};
}

// Inside a convex polygon, or on its edge, whichever way it runs.
inline bool inside(Point2 p, std::span<const Point2> polygon) {
    double sign = 0.0;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2 a = polygon[k];
        const Point2 b = polygon[(k + 1) % polygon.size()];
        const double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (side * sign < 0.0) {
            return false;
        }
        sign = side != 0.0 ? side : sign;
    }
    return true;
}

} // namespace kaleido::test
