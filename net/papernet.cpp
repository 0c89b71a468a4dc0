#include "papernet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kaleido {
namespace {

// Tabs grow with the net up to this height; 45-degree ends keep the tabs of
// neighbouring edges apart where the row's sawtooth edge turns.
constexpr double MaxTabMm = 7.0;
constexpr double TabShare = 0.2; // of the hinge
// Corners closer than this are the same point of the sheet.
constexpr double SameMm = 1e-6;
// Between the pieces of two rows, so that no edges meet by chance.
constexpr double RowGapMm = 1.0;

struct Tri {
    std::array<int, 3> v; // raw model vertex numbers, wrap copies kept
    std::array<Point2, 3> p;
};

Point2 operator+(Point2 a, Point2 b) {
    return {a.x + b.x, a.y + b.y};
}
Point2 operator-(Point2 a, Point2 b) {
    return {a.x - b.x, a.y - b.y};
}
Point2 operator*(double k, Point2 a) {
    return {k * a.x, k * a.y};
}
double dot(Point2 a, Point2 b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Point2 a, Point2 b) {
    return a.x * b.y - a.y * b.x;
}
double length(Point2 a) {
    return std::sqrt(dot(a, a));
}

double distance(const TPoint3D& a, const TPoint3D& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Point2 at(const Tri& t, int vertex) {
    for (int k = 0; k < 3; ++k) {
        if (t.v[k] == vertex) {
            return t.p[k];
        }
    }
    std::abort();
}

// The third corner w of a triangle on edge (u, v), |w - u| = du and
// |w - v| = dv, on the side of the edge away from `away`.
Point2 apex(Point2 u, Point2 v, double du, double dv, Point2 away) {
    const Point2 d = v - u;
    const double len = length(d);
    const Point2 e = (1.0 / len) * d;
    const Point2 n{-e.y, e.x};
    const double a = (du * du - dv * dv + len * len) / (2.0 * len);
    const double h2 = du * du - a * a;
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    const double side = dot(away - u, n) > 0.0 ? -1.0 : 1.0;
    return u + a * e + (side * h) * n;
}

struct Builder {
    const KaleidoModel& m;
    int n;
    double scale;
    double tabMm;

    double mm(int a, int b) const { return scale * distance(m.Vertices[a], m.Vertices[b]); }

    // Tetrahedron i's face with these three raw vertices, in the model's order.
    const TFace& face(int i, int a, int b, int c) const {
        for (int j = 4 * i; j < 4 * i + 4; ++j) {
            const TFace& f = m.Faces[j];
            int hits = 0;
            for (int x : {f.A, f.B, f.C}) {
                hits += (x == a || x == b || x == c) ? 1 : 0;
            }
            if (hits == 3) {
                return f;
            }
        }
        std::abort();
    }

    Tri next(const Tri& from, int u, int v, int w) const {
        Point2 away{};
        for (int k = 0; k < 3; ++k) {
            if (from.v[k] != u && from.v[k] != v) {
                away = from.p[k];
            }
        }
        const Point2 pu = at(from, u);
        const Point2 pv = at(from, v);
        return {{u, v, w}, {pu, pv, apex(pu, pv, mm(w, u), mm(w, v), away)}};
    }
};

struct RowTab {
    int tri; // index into the row's triangles
    std::array<int, 2> edge;
    int glueTo;
    bool outside;
};

struct Row {
    std::vector<Tri> tris; // four per tetrahedron, in strip order
    std::vector<int> faces;
    std::vector<RowTab> tabs;
};

int fold(int vertex, int n) {
    return vertex % (2 * n);
}

std::vector<Point2> tabOutline(const Tri& t, const std::array<int, 2>& edge, double height) {
    const Point2 a = at(t, edge[0]);
    const Point2 b = at(t, edge[1]);
    Point2 c{};
    for (int k = 0; k < 3; ++k) {
        if (t.v[k] != edge[0] && t.v[k] != edge[1]) {
            c = t.p[k];
        }
    }
    const Point2 e = (1.0 / length(b - a)) * (b - a);
    Point2 out{-e.y, e.x};
    if (dot(c - a, out) > 0.0) {
        out = -1.0 * out;
    }
    return {a, b, b + height * out - height * e, a + height * out + height * e};
}

Row buildRow(const Builder& bd, int first, int last) {
    Row row;
    const int n = bd.n;
    for (int i = first; i <= last; ++i) {
        const int P = 2 * i;
        const int Q = P + 1;
        const int R = P + 2;
        const int S = P + 3;
        Tri t1;
        if (i == first) {
            // Hinge i upright on the left, the row running to the right.
            for (double sign : {1.0, -1.0}) {
                const Point2 pp{0.0, 0.0};
                const Point2 pq{0.0, sign * bd.mm(P, Q)};
                const Point2 pr = apex(pp, pq, bd.mm(R, P), bd.mm(R, Q), Point2{-1.0, 0.0});
                t1 = {{P, Q, R}, {pp, pq, pr}};
                const TFace& f = bd.face(i, P, Q, R);
                if (cross(at(t1, f.B) - at(t1, f.A), at(t1, f.C) - at(t1, f.A)) < 0.0) {
                    break;
                }
            }
        } else {
            // Vertices P and Q are the previous tetrahedron's R and S.
            t1 = bd.next(row.tris.back(), P, Q, R);
        }
        const Tri t2 = bd.next(t1, Q, R, S);
        const Tri t3 = bd.next(t2, Q, S, P);
        const Tri t4 = bd.next(t3, S, P, R);
        const std::array<Tri, 4> zig{t1, t2, t3, t4};
        const std::array<std::array<int, 3>, 4> sets{{{P, Q, R}, {Q, R, S}, {P, Q, S}, {P, R, S}}};
        const int base = static_cast<int>(row.tris.size());
        for (int k = 0; k < 4; ++k) {
            row.tris.push_back(zig[k]);
            row.faces.push_back(bd.face(i, sets[k][0], sets[k][1], sets[k][2]).Id);
        }
        // The closing seam PR: the tab on the copy nearer the row's bottom.
        const double y1 = at(t1, P).y + at(t1, R).y;
        const double y4 = at(t4, P).y + at(t4, R).y;
        const bool onFirst = y1 > y4;
        row.tabs.push_back({onFirst ? base : base + 3,
                            {P, R},
                            row.faces[static_cast<std::size_t>(onFirst ? base + 3 : base)],
                            false});
        if (i == last) {
            // The row ends at hinge i + 1: its two copies go under the next
            // tetrahedron's two faces on that hinge (QSP's and PRQ's copies).
            const int j = (i + 1) % n;
            const int Pn = 2 * j;
            const bool closing = i == n - 1;
            row.tabs.push_back({base + 1, {R, S}, bd.face(j, Pn, Pn + 1, Pn + 3).Id, closing});
            row.tabs.push_back({base + 3, {R, S}, bd.face(j, Pn, Pn + 1, Pn + 2).Id, closing});
        }
    }
    return row;
}

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void add(Point2 p) {
        minX = p.x < minX ? p.x : minX;
        minY = p.y < minY ? p.y : minY;
        maxX = p.x > maxX ? p.x : maxX;
        maxY = p.y > maxY ? p.y : maxY;
    }
};

Box rowBox(const Row& row, double tabMm) {
    Box box;
    for (const Tri& t : row.tris) {
        for (const Point2& p : t.p) {
            box.add(p);
        }
    }
    for (const RowTab& tab : row.tabs) {
        for (const Point2& p :
             tabOutline(row.tris[static_cast<std::size_t>(tab.tri)], tab.edge, tabMm)) {
            box.add(p);
        }
    }
    return box;
}

bool near(Point2 a, Point2 b) {
    return length(a - b) < SameMm;
}

// Moved by (dx, dy), convex piece b overlaps convex piece a exactly when
// (dx, dy) lies inside a - b: so the dy that overlap, at this dx, are the
// open range where the vertical line x = dx crosses the hull of the
// differences a_i - b_j. An empty range comes back with lo >= hi.
std::pair<double, double> blockedShifts(const std::vector<Point2>& a, const std::vector<Point2>& b,
                                        double dx) {
    std::vector<Point2> d;
    for (const Point2& p : a) {
        for (const Point2& q : b) {
            d.push_back(p - q);
        }
    }
    double lo = 1e300;
    double hi = -1e300;
    for (std::size_t i = 0; i < d.size(); ++i) {
        for (std::size_t j = i; j < d.size(); ++j) {
            const Point2 p = d[i];
            const Point2 q = d[j];
            if ((p.x - dx) * (q.x - dx) > 0.0) {
                continue;
            }
            double y = p.y;
            if (p.x != q.x) {
                y = p.y + (q.y - p.y) * ((dx - p.x) / (q.x - p.x));
            } else if (p.x != dx) {
                continue;
            }
            lo = y < lo ? y : lo;
            hi = y > hi ? y : hi;
        }
    }
    return {lo, hi};
}

// The smallest dy >= from at which no piece, moved by (dx, dy), comes
// closer than RowGapMm (vertically) to a placed one.
double lowestFree(const std::vector<std::vector<Point2>>& placed,
                  const std::vector<std::vector<Point2>>& pieces, double dx, double from) {
    std::vector<std::pair<double, double>> blocked;
    for (const auto& a : placed) {
        for (const auto& b : pieces) {
            const auto [lo, hi] = blockedShifts(a, b, dx);
            if (lo < hi) {
                blocked.emplace_back(lo - RowGapMm, hi + RowGapMm);
            }
        }
    }
    double dy = from;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [lo, hi] : blocked) {
            if (lo < dy && dy < hi) {
                dy = hi;
                moved = true;
            }
        }
    }
    return dy;
}

} // namespace

std::optional<PaperNet> layoutPaperNet(const KaleidoModel& model, Paper paper, double hingeMm) {
    const int n = model.VertexCount / 2;
    if (n < 3 || model.FaceCount != 4 * n || model.EdgeLength == 0 || !(hingeMm > 0.0)) {
        return std::nullopt;
    }
    const double hinge = 2.0 * std::abs(static_cast<double>(model.EdgeLength));
    const double tabMm = TabShare * hingeMm < MaxTabMm ? TabShare * hingeMm : MaxTabMm;
    const Builder bd{model, n, hingeMm / hinge, tabMm};
    const double usableW = paper.width - 2.0 * NetMargin;
    const double usableH = paper.height - 2.0 * NetMargin;

    PaperNet net;
    net.width = paper.width;
    net.height = paper.height;
    net.scale = bd.scale;
    net.hingeMm = hingeMm;
    int page = 0;
    double rowTop = NetMargin;
    std::vector<std::vector<Point2>> placed; // the pieces on the current page
    std::vector<int> tabTri;                 // the triangle index of every tab, for its mark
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
        const double height = box.maxY - box.minY;
        if (height > usableH) {
            return std::nullopt;
        }
        // The row's sawtooth top slides into the notches of the rows above.
        std::vector<std::vector<Point2>> pieces;
        for (const Tri& t : fits->tris) {
            pieces.emplace_back(t.p.begin(), t.p.end());
        }
        for (const RowTab& tab : fits->tabs) {
            pieces.push_back(
                tabOutline(fits->tris[static_cast<std::size_t>(tab.tri)], tab.edge, tabMm));
        }
        const double dx = NetMargin - box.minX;
        double dy = lowestFree(placed, pieces, dx, rowTop - box.minY);
        if (dy + box.maxY > paper.height - NetMargin) {
            ++page;
            placed.clear();
            dy = NetMargin - box.minY;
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
            NetTriangle out{f.Id, {fold(f.A, n), fold(f.B, n), fold(f.C, n)}, page, {}};
            out.corners = {at(t, f.A) + shift, at(t, f.B) + shift, at(t, f.C) + shift};
            net.triangles.push_back(out);
        }
        for (const RowTab& tab : fits->tabs) {
            const Tri& t = fits->tris[static_cast<std::size_t>(tab.tri)];
            NetTab out{page,
                       fits->faces[static_cast<std::size_t>(tab.tri)],
                       {fold(tab.edge[0], n), fold(tab.edge[1], n)},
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

    // Numbers in strip order; the mark sits on the glued face near the edge.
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
        const NetTab& done = net.tabs[k];
        net.folds.push_back({done.page, done.outline[0], done.outline[1],
                             done.edge[0] / 2 == done.edge[1] / 2, true});
    }

    // Triangles that meet along the same edge on a page are folded there.
    std::vector<std::array<bool, 3>> joined(net.triangles.size(), {false, false, false});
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

    // Everything else around the pieces is cut.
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
    return net;
}

int largestHingeMm(const KaleidoModel& model, Paper paper) {
    const double side = paper.width < paper.height ? paper.width : paper.height;
    const int top = static_cast<int>(side - 2.0 * NetMargin);
    for (int h = top; h >= MinOnePageHingeMm; --h) {
        const auto net = layoutPaperNet(model, paper, h);
        if (net && net->pages == 1) {
            return h;
        }
    }
    for (int h = top; h >= 1; --h) {
        if (layoutPaperNet(model, paper, h)) {
            return h;
        }
    }
    return 0;
}

namespace {

void number(std::string& out, double v) {
    if (v == 0.0) {
        v = 0.0; // no "-0"
    }
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void point(std::string& out, Point2 p) {
    out += '[';
    number(out, p.x);
    out += ", ";
    number(out, p.y);
    out += ']';
}

void points(std::string& out, const Point2* p, std::size_t count) {
    out += '[';
    for (std::size_t k = 0; k < count; ++k) {
        out += k ? ", " : "";
        point(out, p[k]);
    }
    out += ']';
}

} // namespace

std::string netToJson(const PaperNet& net) {
    std::string out = "{\"unit\": \"mm\", \"paper\": {\"width\": ";
    number(out, net.width);
    out += ", \"height\": ";
    number(out, net.height);
    out += "}, \"scale\": ";
    number(out, net.scale);
    out += ", \"hinge\": ";
    number(out, net.hingeMm);
    out += ", \"pages\": " + std::to_string(net.pages) + ",\n\"triangles\": [";
    for (std::size_t k = 0; k < net.triangles.size(); ++k) {
        const NetTriangle& t = net.triangles[k];
        out += k ? ",\n" : "\n";
        out += "{\"face\": " + std::to_string(t.face) + ", \"vertices\": [" +
               std::to_string(t.vertices[0]) + ", " + std::to_string(t.vertices[1]) + ", " +
               std::to_string(t.vertices[2]) + "], \"page\": " + std::to_string(t.page) +
               ", \"corners\": ";
        points(out, t.corners.data(), 3);
        out += '}';
    }
    out += "],\n\"tabs\": [";
    for (std::size_t k = 0; k < net.tabs.size(); ++k) {
        const NetTab& t = net.tabs[k];
        out += k ? ",\n" : "\n";
        out += "{\"page\": " + std::to_string(t.page) + ", \"face\": " + std::to_string(t.face) +
               ", \"edge\": [" + std::to_string(t.edge[0]) + ", " + std::to_string(t.edge[1]) +
               "], \"glue_to\": " + std::to_string(t.glueTo) +
               ", \"number\": " + std::to_string(t.number) +
               ", \"outside\": " + (t.outside ? "true" : "false") + ", \"outline\": ";
        points(out, t.outline.data(), t.outline.size());
        out += ", \"mark\": ";
        point(out, t.mark);
        out += '}';
    }
    out += "],\n\"folds\": [";
    for (std::size_t k = 0; k < net.folds.size(); ++k) {
        const NetFold& f = net.folds[k];
        out += k ? ",\n" : "\n";
        out += "{\"page\": " + std::to_string(f.page) + ", \"from\": ";
        point(out, f.a);
        out += ", \"to\": ";
        point(out, f.b);
        out += std::string(", \"hinge\": ") + (f.hinge ? "true" : "false") +
               ", \"tab\": " + (f.tab ? "true" : "false") + '}';
    }
    out += "],\n\"cuts\": [";
    for (std::size_t k = 0; k < net.cuts.size(); ++k) {
        const NetCut& c = net.cuts[k];
        out += k ? ",\n" : "\n";
        out += "{\"page\": " + std::to_string(c.page) + ", \"from\": ";
        point(out, c.a);
        out += ", \"to\": ";
        point(out, c.b);
        out += '}';
    }
    out += "]}\n";
    return out;
}

} // namespace kaleido
