#pragma once
// A printable paper net of the rigid ring, as plain geometry in millimetres:
// page coordinates have their origin at a page's top-left corner, x to the
// right and y downwards. Every face is printed with its outer side up, so
// each triangle's corners, in the model's outward order, run anticlockwise
// as seen on the page.
//
// Layout: tetrahedron i (hinges i and i + 1 = vertices P Q and R S) unfolds
// into a zigzag of four triangles PRQ, RQS, QSP, SPR, folded along the legs
// RQ, QS, SP; its two copies of PR are its closing seam (one tab). The
// zigzag is a column whose long sides are hinge i (left, twice) and hinge
// i + 1 (right, twice), so the next tetrahedron's column stands against it
// and both copies of the hinge become folds: two sheets of paper hold every
// hinge. Columns follow each other along a row as long as the page width
// allows; a row ends with two tabs on the last column's hinge, which go under
// the first faces of the next row. Each row slides up into the notches of
// the sawtooth edge above it, RowGapMm clear, upright or turned on the page. The ring's closing
// join (last tetrahedron to the first) carries the same two tabs, but they are glued onto the
// printed side of the first tetrahedron's faces: by then every tetrahedron is
// closed, and a tab inside one could not be pressed, while one on top of a
// face can be pressed from outside against the stiff face.

#include "kaleidomodel.h"
#include "point2.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kaleido {

struct Paper {
    double width;  // mm
    double height; // mm
};
inline constexpr Paper PaperA4{210.0, 297.0};
inline constexpr Paper PaperLetter{215.9, 279.4};
inline constexpr double NetMargin = 10.0; // mm on every side

// Room kept free at the foot of a page, above the bottom margin, for what is
// printed beside the net there.
struct NetReserve {
    double firstPage = 0.0;  // mm
    double otherPages = 0.0; // mm
};

struct NetTriangle {
    int face;                      // the model's face Id
    std::array<int, 3> vertices;   // the face's A, B, C, wrap copies folded back (mod 2n)
    int page;                      // from 0
    std::array<Point2, 3> corners; // in the order of vertices
};

struct NetTab {
    int page;
    int face;                    // the face it hangs on
    std::array<int, 2> edge;     // model vertices of the edge it hangs on
    int glueTo;                  // the face it is glued to
    int number;                  // printed on the tab and at mark on glueTo
    bool outside;                // glued onto glueTo's printed side instead of under it
    std::vector<Point2> outline; // convex, starting with the edge's two ends
    Point2 mark;                 // inside glueTo's triangle, near the edge
};

struct NetFold {
    int page;
    Point2 a;
    Point2 b;
    bool hinge; // a hinge of the ring: folded both ways before gluing
    bool tab;   // the base of a tab
};

// A cut along a piece's outline: triangle edges with no fold or tab, and
// the free sides of the tabs.
struct NetCut {
    int page;
    Point2 a;
    Point2 b;
};

struct PaperNet {
    double width = 0.0; // paper, mm
    double height = 0.0;
    double scale = 0.0; // mm per model unit
    double hingeMm = 0.0;
    int pages = 0;
    std::vector<NetTriangle> triangles;
    std::vector<NetTab> tabs;
    std::vector<NetFold> folds;
    std::vector<NetCut> cuts;
};

// The net of a built rigid ring (any pose: the tetrahedra are rigid) with
// hinge edges hingeMm long, or nothing when a row or the hinge does not fit
// the paper (above the reserve), the net needs more than maxPages (0: any),
// or the model holds no ring. Each page's pieces stand in the middle of its
// room, at least RowGapMm apart between rows.
std::optional<PaperNet> layoutPaperNet(const KaleidoModel& model, Paper paper, double hingeMm,
                                       NetReserve reserve = {}, int maxPages = 0);

// Below this the tabs and their numbers no longer fit, and no net is made.
inline constexpr int MinHingeMm = 5;

// Below this a one-page net gets fiddly to fold, and more pages are better.
inline constexpr int MinOnePageHingeMm = 20;

// The largest whole-millimetre hinge whose net fits one page if that is at
// least MinOnePageHingeMm, else the largest whose net fits on pages at all;
// 0 when none does.
int largestHingeMm(const KaleidoModel& model, Paper paper, NetReserve reserve = {});

// The largest whole-millimetre hinge whose net fits at most `maxPages`
// pages (0: any number); 0 when none does.
int largestFittingHingeMm(const KaleidoModel& model, Paper paper, int maxPages,
                          NetReserve reserve = {});

} // namespace kaleido
