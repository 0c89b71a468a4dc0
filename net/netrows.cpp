#include "netrows.h"

#include "plane.h"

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

int foldVertex(int vertex, int n) {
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

Row buildRow(const RowBuilder& bd, int first, int last) {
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

} // namespace kaleido
