/*
 * Turns packed rows of unfolded tetrahedra into triangles, tabs, folds and cuts in page
 * coordinates. layoutPaperNet picks the orientation, maps each row onto its page and centres the
 * pages; the hinge search calls it with ever smaller hinges until one fits. Centring moves only
 * triangles and tabs, so marks, folds and cuts are worked out after it. Folds and tabs settle
 * which triangle edges hold together, and addCuts cuts the rest, so it comes last.
 */
#include "papernet.h"

#include "netplacement.h"
#include "netrows.h"
#include "plane.h"
#include "rowpacking.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kaleido {
namespace {

// Tabs grow with the net up to this height; 45-degree ends keep the tabs of
// neighbouring edges apart where the row's sawtooth edge turns.
constexpr double MaxTabMm = 7.0;
// A 20 mm hinge gets 4 mm tabs; from 35 mm on the cap of 7 mm holds.
constexpr double TabShare = 0.2; // of the hinge

// Numbers in strip order; the mark sits on the glued face near the middle
// of the edge, half a tab in: where a tab glued on top covers it.
void numberTabs(PaperNet& net, double tabMm) {
    for (std::size_t k = 0; k < net.tabs.size(); ++k) {
        NetTab& tab = net.tabs[k];
        tab.number = static_cast<int>(k) + 1;
        for (const NetTriangle& t : net.triangles) {
            if (t.face != tab.glueTo) {
                continue;
            }
            Point2 a{}, b{}, c{};
            for (int j = 0; j < 3; ++j) {
                if (t.vertices[j] == tab.edge[0]) {
                    a = t.corners[j];
                } else if (t.vertices[j] == tab.edge[1]) {
                    b = t.corners[j];
                } else {
                    c = t.corners[j];
                }
            }
            const Point2 mid = 0.5 * (a + b);
            const Point2 along = (1.0 / length(b - a)) * (b - a);
            Point2 in{-along.y, along.x};
            const double height = dot(c - a, in);
            in = height < 0.0 ? -1.0 * in : in;
            // The quarter-height limit keeps the mark near the edge of a shallow face: 4 mm tabs
            // give 2 mm on a face 20 mm high, but 1.5 mm on one 6 mm high.
            tab.mark = mid + std::min(0.5 * tabMm, 0.25 * std::abs(height)) * in;
        }
        // Vertices 2i and 2i + 1 are the ends of hinge i, so halving tells hinges from legs: 6 and
        // 7 both give 3, 7 and 8 do not.
        net.folds.push_back(
            {tab.page, tab.outline[0], tab.outline[1], tab.edge[0] / 2 == tab.edge[1] / 2, true});
    }
}

using Joined = std::vector<std::array<bool, 3>>;

// Triangles that meet along the same edge on a page are folded there.
Joined addTriangleFolds(PaperNet& net) {
    Joined joined(net.triangles.size(), {false, false, false});
    for (std::size_t i = 0; i < net.triangles.size(); ++i) {
        for (std::size_t j = i + 1; j < net.triangles.size(); ++j) {
            const NetTriangle& s = net.triangles[i];
            const NetTriangle& t = net.triangles[j];
            if (s.page != t.page) {
                continue;
            }
            for (int a = 0; a < 3; ++a) {
                const int a2 = (a + 1) % 3;
                for (int b = 0; b < 3; ++b) {
                    const int b2 = (b + 1) % 3;
                    // Neighbouring faces run their common edge in opposite directions, hence the
                    // crossed b and b2. The vertex numbers alone would not do: both sides of a
                    // seam carry the same ones, and only the positions tell a fold from a cut.
                    if (s.vertices[a] == t.vertices[b2] && s.vertices[a2] == t.vertices[b] &&
                        near(s.corners[a], t.corners[b2]) && near(s.corners[a2], t.corners[b])) {
                        net.folds.push_back({s.page, s.corners[a], s.corners[a2],
                                             s.vertices[a] / 2 == s.vertices[a2] / 2, false});
                        joined[i][static_cast<std::size_t>(a)] = true;
                        joined[j][static_cast<std::size_t>(b)] = true;
                    }
                }
            }
        }
    }
    return joined;
}

// Everything else around the pieces is cut.
void addCuts(PaperNet& net, Joined& joined, const std::vector<int>& tabTri) {
    for (std::size_t k = 0; k < net.tabs.size(); ++k) {
        const NetTab& tab = net.tabs[k];
        const NetTriangle& t = net.triangles[static_cast<std::size_t>(tabTri[k])];
        // A tab's base is a fold, so its triangle edge is marked as held, whichever way round the
        // tab names it; otherwise the tab would be cut off.
        for (std::size_t a = 0; a < 3; ++a) {
            const int a2 = t.vertices[(a + 1) % 3];
            if ((t.vertices[a] == tab.edge[0] && a2 == tab.edge[1]) ||
                (t.vertices[a] == tab.edge[1] && a2 == tab.edge[0])) {
                joined[static_cast<std::size_t>(tabTri[k])][a] = true;
            }
        }
        // Side 0 of the outline is the base and stays uncut; with four corners the cuts are 1-2,
        // 2-3 and 3-0.
        for (std::size_t e = 1; e < tab.outline.size(); ++e) {
            net.cuts.push_back(
                {tab.page, tab.outline[e], tab.outline[(e + 1) % tab.outline.size()]});
        }
    }
    for (std::size_t i = 0; i < net.triangles.size(); ++i) {
        const NetTriangle& t = net.triangles[i];
        for (std::size_t a = 0; a < 3; ++a) {
            if (!joined[i][a]) {
                net.cuts.push_back({t.page, t.corners[a], t.corners[(a + 1) % 3]});
            }
        }
    }
}

// The page's room for the net: inside the margins, above the reserve.
struct Room {
    Paper paper;
    NetReserve reserve;

    double top() const { return NetMargin; }
    double left() const { return NetMargin; }
    double right() const { return paper.width - NetMargin; }
    double bottom(int page) const {
        return paper.height - NetMargin - (page == 0 ? reserve.firstPage : reserve.otherPages);
    }
    // Upright, rows run across the page and stack downwards; turned, they
    // run up the page and stack to the right.
    NetFrame frame(bool turned) const {
        // Both take a page so that they can trade places: turned, a row's length runs along the
        // page's height, which depends on the reserve. They hold this Room's address, so the Room
        // must outlive the frame.
        const auto width = [this](int) { return right() - left(); };
        const auto height = [this](int page) { return bottom(page) - top(); };
        return turned ? NetFrame{height, width} : NetFrame{width, height};
    }
    // A quarter turn keeps the printed side up.
    Point2 toPage(Point2 p, int page, bool turned) const {
        // The minus makes it a turn; swapping x and y alone would mirror the faces. On A4 without
        // reserve, (30, 5) goes to (40, 15) upright and to (15, 257) turned.
        return turned ? Point2{left() + p.y, bottom(page) - p.x}
                      : Point2{left() + p.x, top() + p.y};
    }
};

// Each page's pieces moved together into the middle of its room.
void centrePages(PaperNet& net, const Room& room) {
    std::vector<Box> boxes(static_cast<std::size_t>(net.pages));
    for (const NetTriangle& t : net.triangles) {
        for (const Point2& p : t.corners) {
            boxes[static_cast<std::size_t>(t.page)].add(p);
        }
    }
    for (const NetTab& tab : net.tabs) {
        for (const Point2& p : tab.outline) {
            boxes[static_cast<std::size_t>(tab.page)].add(p);
        }
    }
    std::vector<Point2> shifts;
    for (int page = 0; page < net.pages; ++page) {
        const Box& box = boxes[static_cast<std::size_t>(page)];
        // Room centre minus box centre: a room from 10 to 200 and pieces from 20 to 150 give a
        // shift of 20, leaving 30 on either side.
        shifts.push_back({0.5 * (room.left() + room.right() - box.minX - box.maxX),
                          0.5 * (room.top() + room.bottom(page) - box.minY - box.maxY)});
    }
    for (NetTriangle& t : net.triangles) {
        for (Point2& p : t.corners) {
            p = p + shifts[static_cast<std::size_t>(t.page)];
        }
    }
    for (NetTab& tab : net.tabs) {
        for (Point2& p : tab.outline) {
            p = p + shifts[static_cast<std::size_t>(tab.page)];
        }
    }
}

} // namespace

std::optional<PaperNet> layoutPaperNet(const KaleidoModel& model, Paper paper, double hingeMm,
                                       NetReserve reserve, int maxPages) {
    const int n = model.VertexCount / 2;
    // Sixteen vertices make n = 8 and call for 32 faces. The hinge test is negated so that NaN
    // fails it too.
    if (n < 3 || model.FaceCount != 4 * n || model.EdgeLength == 0 || !(hingeMm >= MinHingeMm) ||
        !std::isfinite(hingeMm)) {
        return std::nullopt;
    }
    const double hinge = 2.0 * std::abs(static_cast<double>(model.EdgeLength));
    const double tabMm = TabShare * hingeMm < MaxTabMm ? TabShare * hingeMm : MaxTabMm;
    const RowBuilder bd{model, n, hingeMm / hinge, tabMm};
    const Room room{paper, reserve};

    // Held upright or turned, whichever takes fewer pages; then the rows
    // spread evenly over those pages.
    std::optional<std::vector<PlacedRow>> rows;
    bool turned = false;
    for (const bool turn : {false, true}) {
        auto tried = placeRows(bd, room.frame(turn), 0, maxPages);
        // Strictly fewer, so upright wins a tie. The last row's page stands for the page count,
        // which relies on rows in page order.
        if (tried && (!rows || tried->back().page < rows->back().page)) {
            rows = std::move(tried);
            turned = turn;
        }
    }
    if (!rows) {
        return std::nullopt;
    }
    const int pages = rows->back().page + 1;
    if (pages > 1) {
        // If this fails, the first packing stands. centrePages indexes by `pages`, so neither
        // packing may hold a row beyond it.
        if (auto even = placeRows(bd, room.frame(turned), pages, pages)) {
            rows = std::move(even);
        }
    }

    PaperNet net;
    net.width = paper.width;
    net.height = paper.height;
    net.scale = bd.scale;
    net.hingeMm = hingeMm;
    net.pages = pages;
    std::vector<int> tabTri; // the triangle index of every tab, for its cuts
    for (const PlacedRow& placed : *rows) {
        const Row& row = placed.row;
        const auto onPage = [&](Point2 p) {
            return room.toPage(p + placed.shift, placed.page, turned);
        };
        // Taken before this row's triangles go in: tab.tri counts within the row, so with 24
        // triangles already there, 5 means 29.
        const int base = static_cast<int>(net.triangles.size());
        for (std::size_t k = 0; k < row.tris.size(); ++k) {
            const Tri& t = row.tris[k];
            const TFace& f = model.Faces[static_cast<std::size_t>(row.faces[k])];
            NetTriangle out{f.Id,
                            {foldVertex(f.A, n, model.ClosesReversed),
                             foldVertex(f.B, n, model.ClosesReversed),
                             foldVertex(f.C, n, model.ClosesReversed)},
                            placed.page,
                            {}};
            // Positions are looked up by the face's own vertex numbers; the folded ones kept in
            // `vertices` let edges match across the ring's closing join.
            out.corners = {onPage(at(t, f.A)), onPage(at(t, f.B)), onPage(at(t, f.C))};
            net.triangles.push_back(out);
        }
        for (const RowTab& tab : row.tabs) {
            const Tri& t = row.tris[static_cast<std::size_t>(tab.tri)];
            NetTab out{placed.page,
                       row.faces[static_cast<std::size_t>(tab.tri)],
                       {foldVertex(tab.edge[0], n, model.ClosesReversed),
                        foldVertex(tab.edge[1], n, model.ClosesReversed)},
                       tab.glueTo,
                       0,
                       tab.outside,
                       {},
                       {}};
            for (const Point2& p : tabOutline(t, tab.edge, tabMm)) {
                out.outline.push_back(onPage(p));
            }
            net.tabs.push_back(out);
            tabTri.push_back(base + tab.tri);
        }
    }
    centrePages(net, room);
    numberTabs(net, tabMm);
    Joined joined = addTriangleFolds(net);
    addCuts(net, joined, tabTri);
    return net;
}

int largestFittingHingeMm(const KaleidoModel& model, Paper paper, int maxPages,
                          NetReserve reserve) {
    const double side = paper.width < paper.height ? paper.width : paper.height;
    // Counting down makes the first fit the largest, without supposing that all smaller hinges fit
    // as well. A4 starts at 190, Letter at 195, and each step lays out a whole net.
    for (int h = static_cast<int>(side - 2.0 * NetMargin); h >= MinHingeMm; --h) {
        const auto net = layoutPaperNet(model, paper, h, reserve, maxPages);
        if (net) {
            return h;
        }
    }
    return 0;
}

int largestHingeMm(const KaleidoModel& model, Paper paper, NetReserve reserve) {
    const int onePage = largestFittingHingeMm(model, paper, 1, reserve);
    // A best of 22 mm on one page is kept even where more pages would allow more; 17 mm falls back
    // to any number of pages.
    return onePage >= MinOnePageHingeMm ? onePage : largestFittingHingeMm(model, paper, 0, reserve);
}

} // namespace kaleido
