#include "drawingpass.h"
#include <gtest/gtest.h>
#include <cstdio>
using namespace kaleido;
TEST(Scratch, Default) {
    KaleidoModel m;
    kaleidober(m, 12, 120, 0);
    Frame f;
    Paintwmf(m, {60, 1.0, 793, 669}, f);
    std::printf("drawn %d\n", f.drawnCount);
    for (int i = 0; i < f.drawnCount; ++i) {
        auto& d = f.faces[i];
        std::printf("pos %d face %d shade %d: (%d,%d) (%d,%d) (%d,%d)\n", d.position, d.face, d.shade, d.corners[0].x, d.corners[0].y, d.corners[1].x, d.corners[1].y, d.corners[2].x, d.corners[2].y);
    }
}
