#pragma once
// What the rigid ring's tests share: the counts the ring has and a build
// that must succeed.

#include "rigidring.h"
#include "ringcheck.h"

#include <cstdint>
#include <vector>

namespace kaleido {

inline std::vector<std::int32_t> supportedCounts() {
    std::vector<std::int32_t> counts;
    for (std::int32_t n = 6; n <= MaxTetrahedra; n += 2) {
        counts.push_back(n);
    }
    return counts;
}

inline KaleidoModel built(std::int32_t n, std::int32_t edge, std::int32_t turn) {
    KaleidoModel m;
    EXPECT_TRUE(buildRigidRing(m, n, edge, turn));
    return m;
}

} // namespace kaleido
