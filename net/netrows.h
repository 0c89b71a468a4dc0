#pragma once
// One row of the net: the zigzag columns of tetrahedra first..last side by
// side, unfolded from the model's edge lengths, with the tabs the row
// carries. Coordinates are the row's own, hinge `first` upright at the
// origin; the layout moves the row into place.

#include "kaleidomodel.h"
#include "point2.h"

#include <array>
#include <vector>

namespace kaleido {

struct Tri {
    std::array<int, 3> v; // raw model vertex numbers, wrap copies kept
    std::array<Point2, 3> p;
};

// The corner of `t` at raw vertex `vertex`, which it must have.
Point2 at(const Tri& t, int vertex);

struct RowBuilder {
    const KaleidoModel& m;
    int n;
    double scale; // mm per model unit
    double tabMm;

    double mm(int a, int b) const;
    // Tetrahedron i's face with these three raw vertices, in the model's order.
    const TFace& face(int i, int a, int b, int c) const;
    // The triangle (u, v, w) unfolded across edge (u, v) of `from`.
    Tri next(const Tri& from, int u, int v, int w) const;
    // Tetrahedron j's face that lies beside face `from` across its edge
    // (a, b) when that edge is a hinge they share.
    const TFace& across(int j, const TFace& from, int a, int b) const;
    // A raw vertex folded back onto the ring's (foldVertex).
    int f(int vertex) const;
    bool holds(const TFace& face, int vertex) const;
    // Whether neighbouring tetrahedra have the same handedness (the Moebius
    // ring) rather than mirrored (the rigid ring).
    bool sameHanded() const;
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

// A raw vertex number with its wrap copy folded back onto the ring's; the
// copies of a ring that closes reversed hold their hinge's ends swapped.
int foldVertex(int vertex, int n, bool closesReversed = false);

// A tab `height` deep on `edge` of `t`, outside the triangle: the edge's
// two ends first, with 45-degree ends.
std::vector<Point2> tabOutline(const Tri& t, const std::array<int, 2>& edge, double height);

Row buildRow(const RowBuilder& bd, int first, int last);

} // namespace kaleido
