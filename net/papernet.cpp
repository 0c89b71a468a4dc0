#include "papernet.h"

#include "netrows.h"
#include "plane.h"
#include "rowpacking.h"

#include <cmath>
#include <utility>

namespace kaleido {
namespace {

// Tabs grow with the net up to this height; 45-degree ends keep the tabs of
// neighbouring edges apart where the row's sawtooth edge turns.
constexpr double MaxTabMm = 7.0;
constexpr double TabShare = 0.2; // of the hinge

// Numbers in strip order; the mark sits on the glued face near the edge.
void numberTabs(PaperNet& net) {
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
            tab.mark = mid + 0.25 * (c - mid);
        }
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
        for (std::size_t a = 0; a < 3; ++a) {
            const int a2 = t.vertices[(a + 1) % 3];
            if ((t.vertices[a] == tab.edge[0] && a2 == tab.edge[1]) ||
                (t.vertices[a] == tab.edge[1] && a2 == tab.edge[0])) {
                joined[static_cast<std::size_t>(tabTri[k])][a] = true;
            }
        }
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

} // namespace

std::optional<PaperNet> layoutPaperNet(const KaleidoModel& model, Paper paper, double hingeMm,
                                       NetReserve reserve) {
    const int n = model.VertexCount / 2;
    if (n < 3 || model.FaceCount != 4 * n || model.EdgeLength == 0 || !(hingeMm > 0.0)) {
        return std::nullopt;
    }
    const double hinge = 2.0 * std::abs(static_cast<double>(model.EdgeLength));
    const double tabMm = TabShare * hingeMm < MaxTabMm ? TabShare * hingeMm : MaxTabMm;
    const RowBuilder bd{model, n, hingeMm / hinge, tabMm};
    const double usableW = paper.width - 2.0 * NetMargin;
    // The lowest a piece may reach on a page.
    const auto bottom = [&](int page) {
        return paper.height - NetMargin - (page == 0 ? reserve.firstPage : reserve.otherPages);
    };

    PaperNet net;
    net.width = paper.width;
    net.height = paper.height;
    net.scale = bd.scale;
    net.hingeMm = hingeMm;
    int page = 0;
    double rowTop = NetMargin;
    std::vector<std::vector<Point2>> placed; // the pieces on the current page
    std::vector<int> tabTri;                 // the triangle index of every tab, for its cuts
    for (int first = 0; first < n;) {
        // As many tetrahedra as the width holds.
        std::optional<Row> fits;
        int last = first;
        for (int end = first; end < n; ++end) {
            Row row = buildRow(bd, first, end);
            const Box box = rowBox(row, tabMm);
            if (box.maxX - box.minX > usableW) {
                break;
            }
            fits = std::move(row);
            last = end;
        }
        if (!fits) {
            return std::nullopt;
        }
        const Box box = rowBox(*fits, tabMm);
        // The row's sawtooth top slides into the notches of the rows above.
        const std::vector<std::vector<Point2>> pieces = rowPieces(*fits, tabMm);
        const double dx = NetMargin - box.minX;
        double dy = lowestFree(placed, pieces, dx, rowTop - box.minY);
        if (dy + box.maxY > bottom(page)) {
            if (placed.empty()) {
                return std::nullopt; // not even on a page of its own
            }
            ++page;
            placed.clear();
            dy = NetMargin - box.minY;
            if (dy + box.maxY > bottom(page)) {
                return std::nullopt;
            }
        }
        const Point2 shift{dx, dy};
        rowTop = dy + box.minY;
        for (const auto& piece : pieces) {
            placed.emplace_back();
            for (const Point2& q : piece) {
                placed.back().push_back(q + shift);
            }
        }
        const int base = static_cast<int>(net.triangles.size());
        for (std::size_t k = 0; k < fits->tris.size(); ++k) {
            const Tri& t = fits->tris[k];
            const TFace& f = model.Faces[static_cast<std::size_t>(fits->faces[k])];
            NetTriangle out{
                f.Id, {foldVertex(f.A, n), foldVertex(f.B, n), foldVertex(f.C, n)}, page, {}};
            out.corners = {at(t, f.A) + shift, at(t, f.B) + shift, at(t, f.C) + shift};
            net.triangles.push_back(out);
        }
        for (const RowTab& tab : fits->tabs) {
            const Tri& t = fits->tris[static_cast<std::size_t>(tab.tri)];
            NetTab out{page,
                       fits->faces[static_cast<std::size_t>(tab.tri)],
                       {foldVertex(tab.edge[0], n), foldVertex(tab.edge[1], n)},
                       tab.glueTo,
                       0,
                       tab.outside,
                       {},
                       {}};
            for (const Point2& p : tabOutline(t, tab.edge, tabMm)) {
                out.outline.push_back(p + shift);
            }
            net.tabs.push_back(out);
            tabTri.push_back(base + tab.tri);
        }
        first = last + 1;
    }
    net.pages = page + 1;

    numberTabs(net);
    Joined joined = addTriangleFolds(net);
    addCuts(net, joined, tabTri);
    return net;
}

int largestFittingHingeMm(const KaleidoModel& model, Paper paper, int maxPages,
                          NetReserve reserve) {
    const double side = paper.width < paper.height ? paper.width : paper.height;
    for (int h = static_cast<int>(side - 2.0 * NetMargin); h >= 1; --h) {
        const auto net = layoutPaperNet(model, paper, h, reserve);
        if (net && (maxPages == 0 || net->pages <= maxPages)) {
            return h;
        }
    }
    return 0;
}

int largestHingeMm(const KaleidoModel& model, Paper paper, NetReserve reserve) {
    const int onePage = largestFittingHingeMm(model, paper, 1, reserve);
    return onePage >= MinOnePageHingeMm ? onePage : largestFittingHingeMm(model, paper, 0, reserve);
}

} // namespace kaleido
