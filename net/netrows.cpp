#include "netrows.h"

#include "plane.h"

#include <cstddef>
#include <cstdlib>

namespace kaleido {

Point2 at(const Tri& t, int vertex) {
    for (int k = 0; k < 3; ++k) {
        if (t.v[k] == vertex) {
            return t.p[k];
        }
    }
    std::abort();
}

double RowBuilder::mm(int a, int b) const {
    return scale * modelDistance(m.Vertices[a], m.Vertices[b]);
}

const TFace& RowBuilder::face(int i, int a, int b, int c) const {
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

namespace {

// +1 when the face runs from a to b, -1 from b to a.
int direction(const std::array<int, 3>& corners, int a, int b) {
    for (std::size_t k = 0; k < 3; ++k) {
        if (corners[k] == a) {
            return corners[(k + 1) % 3] == b ? 1 : -1;
        }
    }
    std::abort();
}

} // namespace

const TFace& RowBuilder::across(int j, const TFace& from, int a, int b) const {
    const bool reversed = m.ClosesReversed;
    const int fa = foldVertex(a, n, reversed);
    const int fb = foldVertex(b, n, reversed);
    const int along = direction({f(from.A), f(from.B), f(from.C)}, fa, fb);
    for (int k = 4 * j; k < 4 * j + 4; ++k) {
        const TFace& g = m.Faces[k];
        const std::array<int, 3> corners{f(g.A), f(g.B), f(g.C)};
        const int hits = (corners[0] == fa || corners[1] == fa || corners[2] == fa ? 1 : 0) +
                         (corners[0] == fb || corners[1] == fb || corners[2] == fb ? 1 : 0);
        // Faces side by side on one sheet run along their common edge in
        // opposite directions.
        if (hits == 2 && direction(corners, fa, fb) == -along) {
            return g;
        }
    }
    std::abort();
}

bool RowBuilder::holds(const TFace& face, int vertex) const {
    return face.A == vertex || face.B == vertex || face.C == vertex;
}

int RowBuilder::f(int vertex) const {
    return foldVertex(vertex, n, m.ClosesReversed);
}

Tri RowBuilder::next(const Tri& from, int u, int v, int w) const {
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

int foldVertex(int vertex, int n, bool closesReversed) {
    const int ring = 2 * n;
    return vertex < ring || !closesReversed ? vertex % ring : ((vertex - ring) ^ 1) % ring;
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

namespace {

// Columns of tetrahedra of one handedness do not stand level: each stands
// higher (or lower) than the one before by the same step. Turned so that
// the first column's hinges, from its left side's middle to its right
// side's, run level, the row is a straight band.
void level(Row& row) {
    const Tri& t1 = row.tris[0];
    const Tri& t2 = row.tris[1];
    const Tri& t4 = row.tris[3];
    const Point2 left = at(t1, t1.v[1]); // Q, where the left side's two hinges meet
    Point2 right = at(t2, t2.v[2]);
    for (const int v : {t2.v[1], t2.v[2]}) {
        if (near(at(t2, v), at(t4, v))) {
            right = at(t2, v);
        }
    }
    const Point2 step = right - left;
    const double len = length(step);
    const double c = step.x / len;
    const double s = -step.y / len;
    for (Tri& t : row.tris) {
        for (Point2& p : t.p) {
            p = Point2{c * p.x - s * p.y, s * p.x + c * p.y};
        }
    }
}

} // namespace

bool RowBuilder::sameHanded() const {
    // Tetrahedron 1's face beside tetrahedron 0's last one, across hinge 1.
    return !holds(across(1, face(0, 0, 2, 3), 2, 3), 4);
}

Row buildRow(const RowBuilder& bd, int first, int last) {
    Row row;
    const int n = bd.n;
    const bool swapped = bd.sameHanded();
    for (int i = first; i <= last; ++i) {
        const int P = 2 * i;
        const int Q = P + 1;
        // Neighbours of opposite handedness (the rigid ring) start their
        // column with PQR; of the same handedness (the Moebius ring) with
        // PQS, so that it lies beside the previous column's last face with
        // its printed side up: R and S trade places.
        const int R = swapped ? P + 3 : P + 2;
        const int S = swapped ? P + 2 : P + 3;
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
            // tetrahedron's two faces on that hinge, each under the one it
            // would lie beside, flat, across the hinge (for a ring that
            // closes reversed, the other one at the closing join).
            const int j = (i + 1) % n;
            const bool closing = i == n - 1;
            for (const int k : {base + 1, base + 3}) {
                const TFace& f = bd.m.Faces[static_cast<std::size_t>(row.faces[k])];
                row.tabs.push_back({k, {R, S}, bd.across(j, f, R, S).Id, closing});
            }
        }
    }
    if (swapped) {
        level(row);
    }
    return row;
}

} // namespace kaleido
