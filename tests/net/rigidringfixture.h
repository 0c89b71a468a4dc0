#pragma once
// The ring most net tests lay out: the rigid ring of `count` tetrahedra,
// edge 120, at turn 0.

#include "kaleidomodel.h"
#include "rigidring.h"

#include <gtest/gtest.h>

namespace kaleido {

inline KaleidoModel rigidRingOf(int count) {
    KaleidoModel model;
    EXPECT_TRUE(buildRigidRing(model, count, 120, 0));
    return model;
}

} // namespace kaleido
