#include "kaleidomodel.h"
#include <gtest/gtest.h>
#include <cstdio>
using namespace kaleido;
TEST(Scratch, Print) {
    KaleidoModel m;
    kaleidober(m, 12, 120, 0);
    for (int i = 0; i < 4; ++i) std::printf("%.6f %.6f %.6f\n", m.Vertices[i].x, m.Vertices[i].y, m.Vertices[i].z);
    kaleidober(m, 12, 120, 30);
    std::printf("%.17g\n", m.TurnAngle);
}
