#pragma once
// A model whose every entry holds a marker, to see what a build leaves alone.

#include "kaleidomodel.h"

namespace kaleido {

inline KaleidoModel marked() {
    KaleidoModel m;
    for (int i = 0; i < ModelCapacity; ++i) {
        const double v = 1000.0 + i;
        m.Vertices[i] = m.ProbeA[i] = m.ProbeB[i] = m.ProbeC[i] = {v, -v, v};
        m.Faces[i] = {-1, -2, -3, -4};
    }
    m.VertexCount = 7;
    m.FaceCount = 9;
    m.TurnAngle = 2.5;
    m.EdgeLength = 77;
    return m;
}

} // namespace kaleido
