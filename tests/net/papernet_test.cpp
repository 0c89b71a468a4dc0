/*
 * Lays rings out on paper and checks that the sheets could be cut out, folded and glued back into
 * the same ring. One test, run for each case, builds the ring, takes the given hinge or the
 * largest that fits, and then works on the net as plain geometry. It first compares every face
 * with the model and looks for pieces that overlap or leave their area. It then joins the
 * triangles' corners across folds and tabs and expects one group for each of the ring's vertices.
 * That step relies on the vertex numbers compared before. Last come the lines to fold or cut and
 * the numbering of the tabs.
 */
#include "papernet.h"
#include "ringmodel.h"
#include "vector3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr double Tolerance = 1e-6; // mm

// A failed build is recorded but does not end the test by itself, since this function has to
// return a model.
KaleidoModel ring(int count, RingModel model) {
    KaleidoModel built;
    EXPECT_TRUE(buildRing(built, {model, count, 120, 0}));
    return built;
}

// The ring's vertex a wrap-around copy holds: the Moebius ring's closing
// link meets hinge 0 with its ends swapped.
int ringVertex(const KaleidoModel& model, int raw) {
    // With a VertexCount of 14, the copies 14 and 15 stand for 0 and 1 in a plain ring. In a
    // reversed one the last bit is flipped, and they stand for 1 and 0.
    const int all = model.VertexCount;
    return raw < all ? raw : model.ClosesReversed ? (raw - all) ^ 1 : raw % all;
}

// +1 when the triangle runs from vertex a to vertex b, -1 the other way.
int runs(const NetTriangle& t, int a, int b) {
    // For vertices 4, 5, 8 the way from 4 to 5 gives 1 and from 5 to 4 gives -1, the step from the
    // last corner back to the first included. It gives 0 only if a is missing; a missing b looks
    // like the other way round, so callers must know that both are there.
    for (int k = 0; k < 3; ++k) {
        if (t.vertices[k] == a) {
            return t.vertices[(k + 1) % 3] == b ? 1 : -1;
        }
    }
    return 0;
}

double distance(Point2 a, Point2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// This one measures in the model's units; the result has to be multiplied by the net's scale
// before it can be compared with a distance on the page.
double distance(const TPoint3D& a, const TPoint3D& b) {
    return length(a - b);
}

// Convex polygons overlap unless some edge normal separates them; touching
// along a line or at a point is allowed.
bool overlap(const std::vector<Point2>& a, const std::vector<Point2>& b) {
    // The sides of both polygons have to be tried, as the separating line may run along a side of
    // either one.
    for (const auto* poly : {&a, &b}) {
        for (std::size_t k = 0; k < poly->size(); ++k) {
            const Point2 p = (*poly)[k];
            const Point2 q = (*poly)[(k + 1) % poly->size()];
            const double len = distance(p, q);
            // Dividing by the length makes the projections plain millimetres, so the tolerance
            // applies as it stands. Neighbouring points must differ, or this divides by zero.
            const Point2 axis{-(q.y - p.y) / len, (q.x - p.x) / len};
            auto range = [&](const std::vector<Point2>& s) {
                double lo = 1e300, hi = -1e300;
                for (const Point2& r : s) {
                    const double v = r.x * axis.x + r.y * axis.y;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                return std::pair{lo, hi};
            };
            const auto [loA, hiA] = range(a);
            const auto [loB, hiB] = range(b);
            if (hiA <= loB + Tolerance || hiB <= loA + Tolerance) {
                return false;
            }
        }
    }
    return true;
}

std::vector<Point2> polygon(const NetTriangle& t) {
    return {t.corners.begin(), t.corners.end()};
}

// Disjoint sets of corners: each entry points towards its group's root, and a root points at
// itself. At the start every corner is a group of its own.
struct Groups {
    std::vector<int> parent;
    explicit Groups(std::size_t size) : parent(size) { std::iota(parent.begin(), parent.end(), 0); }
    // Every entry passed on the way is set straight to the root, which keeps later searches short.
    int find(int x) { return parent[x] == x ? x : parent[x] = find(parent[x]); }
    // The roots are linked, not a and b themselves, so both groups move as a whole. Joining two
    // corners of the same group changes nothing.
    void join(int a, int b) { parent[find(a)] = find(b); }
};

// The pointer leads into net.triangles itself. The test subtracts the start of that vector from it
// to get the triangle's index, so a copy would not do.
const NetTriangle* triangleOf(const PaperNet& net, int face) {
    for (const NetTriangle& t : net.triangles) {
        if (t.face == face) {
            return &t;
        }
    }
    return nullptr;
}

int cornerOf(const NetTriangle& t, int vertex) {
    for (int k = 0; k < 3; ++k) {
        if (t.vertices[k] == vertex) {
            return k;
        }
    }
    return -1;
}

struct Case {
    int count;
    const char* paperName;
    Paper paper;
    int hinge; // 0: the largest that fits
    // Millimetres kept free at the foot of the page, on the first one and on the others.
    NetReserve reserve;
    // The default lets the cases of the rigid ring leave the model out.
    RingModel model = RingModel::Rigid;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << (c.model == RingModel::Moebius ? "Moebius ring of " : "") << c.count
         << " tetrahedra on " << c.paperName << ", hinge " << c.hinge << " mm, "
         << c.reserve.firstPage << " and " << c.reserve.otherPages << " mm kept free";
}

class PaperNetTest : public ::testing::TestWithParam<Case> {};

TEST_P(PaperNetTest, FoldsIntoTheRing) {
    const Case c = GetParam();
    const KaleidoModel model = ring(c.count, c.model);
    const int hinge = c.hinge ? c.hinge : largestHingeMm(model, c.paper, c.reserve);
    ASSERT_GT(hinge, 0);
    const auto laid = layoutPaperNet(model, c.paper, hinge, c.reserve);
    ASSERT_TRUE(laid.has_value());
    const PaperNet& net = *laid;
    const int n = c.count;
    // Hinge 60 gives a scale of 0.25, so a length of 240 in the model becomes 60 mm on paper.
    EXPECT_DOUBLE_EQ(net.scale, hinge / 240.0);

    // Every face exactly once, congruent to the model's at the scale, with
    // its outer side up (anticlockwise on the page, whose y runs down).
    std::vector<int> seen(static_cast<std::size_t>(4 * n), 0);
    for (const NetTriangle& t : net.triangles) {
        // The face number is used as an index just below, so a number out of range has to end the
        // test here.
        ASSERT_GE(t.face, 0);
        ASSERT_LT(t.face, 4 * n);
        ++seen[static_cast<std::size_t>(t.face)];
        const TFace& f = model.Faces[static_cast<std::size_t>(t.face)];
        const std::array<int, 3> raw{f.A, f.B, f.C};
        for (int k = 0; k < 3; ++k) {
            // The net must name the ring's own vertices, while the lengths below are taken with
            // the raw numbers, since the model also holds points for the wrap-around copies.
            EXPECT_EQ(t.vertices[k], ringVertex(model, raw[k]));
            const int l = (k + 1) % 3;
            EXPECT_NEAR(distance(t.corners[k], t.corners[l]),
                        net.scale * distance(model.Vertices[raw[k]], model.Vertices[raw[l]]), 0.01);
        }
        const Point2 u{t.corners[1].x - t.corners[0].x, t.corners[1].y - t.corners[0].y};
        const Point2 v{t.corners[2].x - t.corners[0].x, t.corners[2].y - t.corners[0].y};
        // As y runs down the page, anticlockwise gives a negative cross product: for corners (0,
        // 0), (10, 0) and (0, -10) it is 10 * -10 - 0 * 0 = -100.
        EXPECT_LT(u.x * v.y - u.y * v.x, 0.0) << "face " << t.face << " is printed inside out";
    }
    // Only entries of exactly 1 are counted, so a face left out and a face laid twice both bring
    // the sum below 4 * n.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 4 * n);

    // Inside the margins and above the reserve, and on the pages there are.
    auto inside = [&](Point2 p, int page) {
        // The reserve raises the lower limit only. With 60 and 8 mm, pieces end 60 mm above the
        // bottom margin on page 0 and 8 mm above it on the others.
        const double free = page == 0 ? c.reserve.firstPage : c.reserve.otherPages;
        return p.x >= NetMargin - Tolerance && p.x <= net.width - NetMargin + Tolerance &&
               p.y >= NetMargin - Tolerance && p.y <= net.height - NetMargin - free + Tolerance;
    };
    for (const NetTriangle& t : net.triangles) {
        EXPECT_LT(t.page, net.pages);
        for (const Point2& p : t.corners) {
            EXPECT_TRUE(inside(p, t.page)) << "face " << t.face;
        }
    }
    for (const NetTab& tab : net.tabs) {
        EXPECT_LT(tab.page, net.pages);
        for (const Point2& p : tab.outline) {
            EXPECT_TRUE(inside(p, tab.page)) << "tab " << tab.number;
        }
    }

    // No two pieces overlap.
    std::vector<std::pair<int, std::vector<Point2>>> pieces;
    for (const NetTriangle& t : net.triangles) {
        pieces.emplace_back(t.page, polygon(t));
    }
    for (const NetTab& tab : net.tabs) {
        pieces.emplace_back(tab.page, tab.outline);
    }
    int overlaps = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            // Pages have their own coordinates, so pieces on different pages may share a place
            // without meeting.
            if (pieces[i].first == pieces[j].first && overlap(pieces[i].second, pieces[j].second)) {
                ++overlaps;
            }
        }
    }
    EXPECT_EQ(overlaps, 0);

    // Folding and gluing joins the corners into exactly the ring's vertices.
    Groups groups(net.triangles.size() * 3);
    // Corner k of triangle i has the number 3 * i + k, so dividing by 3 gives the triangle back: 7
    // and 8 are both corners of triangle 2.
    int triangleFolds = 0;
    for (const NetFold& fold : net.folds) {
        // A tab's fold lies between a triangle and its own tab and joins no two triangles; what
        // the tab connects is added from net.tabs further down.
        if (fold.tab) {
            continue;
        }
        std::vector<int> a, b;
        // The triangles beside a fold are found by place: all corners on its page that lie at one
        // of its two ends are gathered first.
        for (std::size_t i = 0; i < net.triangles.size(); ++i) {
            const NetTriangle& t = net.triangles[i];
            for (int k = 0; k < 3; ++k) {
                if (t.page != fold.page) {
                    continue;
                }
                if (distance(t.corners[k], fold.a) < Tolerance) {
                    a.push_back(static_cast<int>(3 * i) + k);
                }
                if (distance(t.corners[k], fold.b) < Tolerance) {
                    b.push_back(static_cast<int>(3 * i) + k);
                }
            }
        }
        // The two triangles on either side of the line.
        std::vector<int> both;
        for (int x : a) {
            for (int y : b) {
                // A triangle may touch the line at one end only. Those that have a corner at each
                // end lie along it, and their corners are joined end by end.
                if (x / 3 == y / 3) {
                    both.push_back(x / 3);
                    groups.join(x, a.front());
                    groups.join(y, b.front());
                }
            }
        }
        // A fold needs a triangle on both sides; one alone would be the net's rim, where there is
        // only a cut or a tab.
        EXPECT_EQ(both.size(), 2u);
        ++triangleFolds;
    }
    for (const NetTab& tab : net.tabs) {
        const NetTriangle* on = triangleOf(net, tab.face);
        const NetTriangle* to = triangleOf(net, tab.glueTo);
        ASSERT_TRUE(on && to);
        EXPECT_NE(tab.face, tab.glueTo);
        // Its number is printed inside the face it is glued to.
        double sign = 0.0;
        for (int k = 0; k < 3; ++k) {
            const Point2 p = to->corners[k];
            const Point2 q = to->corners[(k + 1) % 3];
            const double side = (q.x - p.x) * (tab.mark.y - p.y) - (q.y - p.y) * (tab.mark.x - p.x);
            // The mark must lie on the same side of all three edges. The first edge has nothing to
            // be compared with, and a mark right on an edge fails, since the product is then 0.
            EXPECT_TRUE(k == 0 || side * sign > 0.0) << "tab " << tab.number << "'s mark";
            sign = side;
        }
        for (int e = 0; e < 2; ++e) {
            // The edge is given by the ring's vertices, so both triangles can be asked for the
            // same two corners wherever they lie. The tab's outline has to start with these two
            // points, in the same order.
            const int k = cornerOf(*on, tab.edge[e]);
            const int l = cornerOf(*to, tab.edge[e]);
            ASSERT_GE(k, 0);
            ASSERT_GE(l, 0);
            EXPECT_LT(distance(on->corners[k], tab.outline[e]), Tolerance);
            groups.join(static_cast<int>(3 * (on - net.triangles.data())) + k,
                        static_cast<int>(3 * (to - net.triangles.data())) + l);
        }
        // Glued, the two faces make one sheet with one printed side, so they
        // run along the edge in opposite directions.
        EXPECT_EQ(runs(*on, tab.edge[0], tab.edge[1]), -runs(*to, tab.edge[0], tab.edge[1]))
            << "tab " << tab.number << " would be glued with the faces' sides crossed";
    }
    std::map<int, std::set<int>> vertexOfGroup;
    for (std::size_t i = 0; i < net.triangles.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            vertexOfGroup[groups.find(static_cast<int>(3 * i) + k)].insert(
                net.triangles[i].vertices[k]);
        }
    }
    // For 6 tetrahedra, 24 faces with 72 corners must come down to 12 groups. A join left out
    // leaves too many groups. A wrong one puts two vertices into one group, which the check of
    // each group's size reports.
    EXPECT_EQ(vertexOfGroup.size(), static_cast<std::size_t>(2 * n));
    std::set<int> vertices;
    for (const auto& [group, members] : vertexOfGroup) {
        EXPECT_EQ(members.size(), 1u) << "a corner is glued to another vertex";
        vertices.insert(members.begin(), members.end());
    }
    // The right number of groups is not enough, as two groups could hold the same vertex; this
    // asks for all the vertices to be different.
    EXPECT_EQ(vertices.size(), static_cast<std::size_t>(2 * n));

    // Each tetrahedron folds along its three legs; hinge folds are hinges.
    for (const NetFold& fold : net.folds) {
        const double len = distance(fold.a, fold.b);
        if (fold.hinge) {
            EXPECT_NEAR(len, hinge, 0.01);
        }
    }
    // Four faces hang together by three folds, so 6 tetrahedra need at least 18. Folds from one
    // tetrahedron to the next come on top, hence no exact number.
    EXPECT_GE(triangleFolds, 3 * n);

    // Each triangle edge is folded, carries a tab or is cut, exactly one
    // of these; so is each free side of a tab.
    auto same = [&](int page, Point2 p, Point2 q, int pageB, Point2 a, Point2 b) {
        // A line may be noted from either end, so both directions are tried.
        return page == pageB && ((distance(p, a) < Tolerance && distance(q, b) < Tolerance) ||
                                 (distance(p, b) < Tolerance && distance(q, a) < Tolerance));
    };
    // Counts the folds and cuts that lie on a line. An edge with a tab is found through the tab's
    // fold, and an edge shared by two triangles through the one fold between them, so each gives
    // 1. Zero means a line nobody would cut or fold, two a line marked twice.
    auto marks = [&](int page, Point2 p, Point2 q) {
        int count = 0;
        for (const NetFold& f : net.folds) {
            count += same(page, p, q, f.page, f.a, f.b) ? 1 : 0;
        }
        for (const NetCut& cut : net.cuts) {
            count += same(page, p, q, cut.page, cut.a, cut.b) ? 1 : 0;
        }
        return count;
    };
    for (const NetTriangle& t : net.triangles) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(marks(t.page, t.corners[k], t.corners[(k + 1) % 3]), 1) << "face " << t.face;
        }
    }
    for (const NetTab& tab : net.tabs) {
        for (std::size_t k = 0; k < tab.outline.size(); ++k) {
            EXPECT_EQ(marks(tab.page, tab.outline[k], tab.outline[(k + 1) % tab.outline.size()]), 1)
                << "tab " << tab.number;
        }
    }

    // Numbers run 1.. and every tab names a face.
    for (std::size_t k = 0; k < net.tabs.size(); ++k) {
        // The numbers must follow the order of net.tabs, without a gap or a repeat.
        EXPECT_EQ(net.tabs[k].number, static_cast<int>(k) + 1);
    }
    // The closing join is glued from outside onto tetrahedron 0.
    int outside = 0;
    for (const NetTab& tab : net.tabs) {
        if (tab.outside) {
            ++outside;
            // Faces are numbered four to a tetrahedron, so dividing by 4 gives the tetrahedron.
            // With 7 of them, faces 24 to 27 carry the closing tabs and faces 0 to 3 receive them.
            EXPECT_EQ(tab.face / 4, n - 1);
            EXPECT_EQ(tab.glueTo / 4, 0);
        }
    }
    // The join closes along a hinge with two tabs. A net without any outside tab would pass the
    // loop, so the number is checked as well.
    EXPECT_EQ(outside, 2);
}

std::vector<Case> cases() {
    std::vector<Case> all;
    // The empty braces keep nothing free, so the net may use the page down to its margin.
    for (int count : {6, 8, 12, 20, 22}) {
        for (const auto& [name, paper] :
             {std::pair{"A4", PaperA4}, std::pair{"Letter", PaperLetter}}) {
            for (int hinge : {0, 30, 60}) {
                all.push_back({count, name, paper, hinge, {}});
            }
        }
    }
    // Room for a guide on the first page and a line under the net on every page.
    for (int count = 6; count <= 22; count += 2) {
        // These repeat some counts at the largest hinge, now with room kept free, which can make
        // that hinge smaller.
        all.push_back({count, "A4", PaperA4, 0, {60.0, 8.0}});
    }
    for (int count : {6, 14, 22}) {
        all.push_back({count, "A4", PaperA4, 70, {60.0, 8.0}});
    }
    // Large enough for a page or two per row.
    all.push_back({20, "A4", PaperA4, 80, {60.0, 8.0}});
    all.push_back({20, "Letter", PaperLetter, 75, {60.0, 8.0}});
    // The Moebius ring, odd counts among them, whose closing join comes back
    // reversed.
    for (int count : {7, 9, 12, 17, 22}) {
        for (const auto& [name, paper] :
             {std::pair{"A4", PaperA4}, std::pair{"Letter", PaperLetter}}) {
            for (int hinge : {0, 30, 60}) {
                all.push_back({count, name, paper, hinge, {}, RingModel::Moebius});
            }
        }
    }
    for (int count = 7; count <= 22; ++count) {
        all.push_back({count, "A4", PaperA4, 0, {60.0, 8.0}, RingModel::Moebius});
    }
    all.push_back({21, "Letter", PaperLetter, 60, {60.0, 8.0}, RingModel::Moebius});
    return all;
}

// The last part is needed to keep the names apart: 12 on A4 at the largest hinge comes both with
// and without a reserve, and GoogleTest refuses a name used twice.
INSTANTIATE_TEST_SUITE_P(Rings, PaperNetTest, ::testing::ValuesIn(cases()), [](const auto& p) {
    const Case& c = p.param;
    return std::string(c.model == RingModel::Moebius ? "Moebius" : "") + std::to_string(c.count) +
           c.paperName + (c.hinge ? std::to_string(c.hinge) + "mm" : "Largest") +
           (c.reserve.firstPage > 0.0 ? "WithRoomBelow" : "");
});

} // namespace
} // namespace kaleido
