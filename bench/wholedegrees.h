#pragma once
// The ring reports' walk over the built model: the ring at each whole
// degree, and how far a vertex moves from one degree to the next.

#include "kaleidomodel.h"
#include "tetrahedra.h"

#include <algorithm>
#include <cstdint>

namespace kaleido {

using BuildRing = bool (*)(KaleidoModel&, std::int32_t count, std::int32_t edgeLength,
                           std::int32_t turnDegrees);

// Builds the ring at 0..359 degrees and hands each model to visit(model,
// turn); the largest move of a vertex from one degree to the next (359 to 0
// included), as a fraction of 2L.
template <class Visit>
double overWholeDegrees(BuildRing build, std::int32_t n, std::int32_t edgeLength, Visit visit) {
    const double L = edgeLength;
    double step = 0;
    KaleidoModel m;
    KaleidoModel previous;
    build(previous, n, edgeLength, 359);
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        build(m, n, edgeLength, turn);
        for (std::int32_t i = 0; i < 2 * n; ++i) {
            step = std::max(step, length(m.Vertices[i] - previous.Vertices[i]) / (2 * L));
        }
        visit(m, turn);
        previous = m;
    }
    return step;
}

} // namespace kaleido
