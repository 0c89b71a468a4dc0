// How the net sits on its pages: scissors fit between the rows, each page's
// pieces stand in the middle of its room, and the pages are few.
#include "papernet.h"
#include "rigidring.h"
#include "rigidringfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <set>
#include <vector>

namespace kaleido {
namespace {

// Plain page distance in millimetres, shared by the edge matching and the gap measurement below.
double distance(Point2 a, Point2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects p onto the line through a and b and clamps the foot to the segment, so a point past an
// end is measured to that end. With a (0,0), b (4,0) and p (5,3), t is 20/16 = 1.25, becomes 1,
// and the distance is taken to (4,0). The two ends must differ, because t is divided by their
// squared distance.
double toSegment(Point2 p, Point2 a, Point2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// Between two polygons that do not overlap: the nearest corner to edge.
double gap(const std::vector<Point2>& a, const std::vector<Point2>& b) {
    double nearest = 1e300;
    // Both directions are needed because the nearest corner may belong to either polygon: a tip of
    // b pointing at the middle of a long edge of a is far from all of a's corners.
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        for (const Point2& p : *from) {
            for (std::size_t k = 0; k < to->size(); ++k) {
                nearest = std::min(nearest, toSegment(p, (*to)[k], (*to)[(k + 1) % to->size()]));
            }
        }
    }
    return nearest;
}

// Shoelace sum; the absolute value makes the result independent of which way the outline runs. The
// triangle (0,0), (4,0), (0,3) sums to 12 and gives 6.
double area(const std::vector<Point2>& p) {
    double twice = 0.0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Point2 a = p[k], b = p[(k + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * std::abs(twice);
}

// Union-find over piece indices. An element that is its own parent stands for its group, and find
// shortens the path as it goes; joining two members of one group changes nothing.
struct Groups {
    std::vector<int> parent;
    explicit Groups(std::size_t size) : parent(size) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int x) { return parent[x] == x ? x : parent[x] = find(parent[x]); }
    void join(int a, int b) { parent[find(a)] = find(b); }
};

struct Piece {
    int page;
    std::vector<Point2> outline;
};

// Accepts the edge in either direction, since two triangles that share a fold may list its ends in
// opposite order.
bool hasEdge(const NetTriangle& t, Point2 a, Point2 b) {
    for (int k = 0; k < 3; ++k) {
        const Point2 p = t.corners[k], q = t.corners[(k + 1) % 3];
        if ((distance(p, a) < 1e-6 && distance(q, b) < 1e-6) ||
            (distance(p, b) < 1e-6 && distance(q, a) < 1e-6)) {
            return true;
        }
    }
    return false;
}

// The net's triangles and tabs, and which sheet of paper (the pieces held
// together by folds) each belongs to once cut out.
std::pair<std::vector<Piece>, std::vector<int>> sheets(const PaperNet& net) {
    std::vector<Piece> pieces;
    for (const NetTriangle& t : net.triangles) {
        pieces.push_back({t.page, {t.corners.begin(), t.corners.end()}});
    }
    for (const NetTab& tab : net.tabs) {
        pieces.push_back({tab.page, tab.outline});
    }
    // Group numbers follow the order of pieces, triangles first and tabs after them, so tab k is
    // element triangles + k.
    Groups groups(pieces.size());
    const std::size_t triangles = net.triangles.size();
    for (const NetFold& fold : net.folds) {
        // The first triangle found on the fold line becomes the anchor, and later triangles or the
        // tab are joined to it. The triangles therefore have to be searched before the tabs.
        int first = -1;
        for (std::size_t i = 0; i < triangles; ++i) {
            if (net.triangles[i].page == fold.page && hasEdge(net.triangles[i], fold.a, fold.b)) {
                first < 0 ? first = static_cast<int>(i)
                          : (groups.join(first, static_cast<int>(i)), 0);
            }
        }
        // Runs only for a fold that carries a tab. The tab is recognised by its first two outline
        // points, which must match the fold's ends in the same order.
        for (std::size_t k = 0; fold.tab && k < net.tabs.size(); ++k) {
            const NetTab& tab = net.tabs[k];
            if (tab.page == fold.page && distance(tab.outline[0], fold.a) < 1e-6 &&
                distance(tab.outline[1], fold.b) < 1e-6) {
                groups.join(first, static_cast<int>(triangles + k));
            }
        }
    }
    std::vector<int> sheet;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        sheet.push_back(groups.find(static_cast<int>(i)));
    }
    return {pieces, sheet};
}

struct Case {
    int count;
    const char* paperName;
    Paper paper;
    int hinge; // 0: the largest
    NetReserve reserve;
};

// GoogleTest finds this by its name and signature and uses it to print the parameter of a failing
// case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.count << " on " << c.paperName << ", hinge " << c.hinge << ", " << c.reserve.firstPage
         << " mm kept free";
}

class NetLayoutTest : public ::testing::TestWithParam<Case> {};

TEST_P(NetLayoutTest, RoomForScissorsInTheMiddleOfFewPages) {
    const Case c = GetParam();
    const KaleidoModel model = rigidRingOf(c.count);
    const int hinge = c.hinge ? c.hinge : largestHingeMm(model, c.paper, c.reserve);
    const auto net = layoutPaperNet(model, c.paper, hinge, c.reserve);
    ASSERT_TRUE(net);
    const auto [pieces, sheet] = sheets(*net);

    // Scissors go between the cut lines of different sheets.
    double narrowest = 1e300;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            if (pieces[i].page == pieces[j].page && sheet[i] != sheet[j]) {
                narrowest = std::min(narrowest, gap(pieces[i].outline, pieces[j].outline));
            }
        }
    }
    EXPECT_GE(narrowest, 3.0 - 1e-6);

    // Each page's pieces in the middle of its room.
    const double usableW = c.paper.width - 2.0 * NetMargin;
    for (int page = 0; page < net->pages; ++page) {
        SCOPED_TRACE(::testing::Message() << "page " << page);
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const Piece& piece : pieces) {
            for (const Point2& p : piece.outline) {
                if (piece.page == page) {
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
            }
        }
        // y runs down the page, so the reserve is taken off the bottom. With 60 mm kept free on
        // page 0 and 8 mm on the others, the expected middle of page 0 lies 26 mm higher.
        const double bottom =
            c.paper.height - NetMargin - (page == 0 ? c.reserve.firstPage : c.reserve.otherPages);
        EXPECT_NEAR(0.5 * (minX + maxX), 0.5 * c.paper.width, 1.0);
        EXPECT_NEAR(0.5 * (minY + maxY), 0.5 * (NetMargin + bottom), 1.0);
    }

    // No more pages than the paper's area needs, and one more.
    double needed = 0.0;
    for (const Piece& piece : pieces) {
        needed += area(piece.outline);
    }
    const double first = usableW * (c.paper.height - 2.0 * NetMargin - c.reserve.firstPage);
    const double other = usableW * (c.paper.height - 2.0 * NetMargin - c.reserve.otherPages);
    // If the first page holds 100, each other page 150 and the pieces need 350, this gives 1 +
    // ceil(250 / 150) = 3, and the net may use up to 4. The extra page allows for the paper lost
    // between the pieces.
    const int pages =
        needed <= first ? 1 : 1 + static_cast<int>(std::ceil((needed - first) / other));
    EXPECT_LE(net->pages, pages + 1) << "the pieces would fit " << pages;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (int count : {6, 8, 12, 16, 22}) {
        for (int hinge : {0, 30, 50}) {
            all.push_back({count, "A4", PaperA4, hinge, {60.0, 8.0}});
            all.push_back({count, "Letter", PaperLetter, hinge, {}});
        }
    }
    return all;
}

// GoogleTest wants test names that are unique and free of punctuation; count, paper and hinge
// together differ for each case, as in 8A430mm or 8A4Largest.
INSTANTIATE_TEST_SUITE_P(Rings, NetLayoutTest, ::testing::ValuesIn(cases()), [](const auto& p) {
    const Case& c = p.param;
    return std::to_string(c.count) + c.paperName +
           (c.hinge ? std::to_string(c.hinge) + "mm" : "Largest");
});

} // namespace
} // namespace kaleido
