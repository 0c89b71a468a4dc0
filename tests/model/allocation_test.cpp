// Counts every allocation of this test binary, to show that the model build
// and the drawing pass, which run on every redraw, allocate nothing.
#include "drawingpass.h"
#include "kaleidomodel.h"
#include "moebiusring.h"
#include "rigidring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace kaleido {
namespace {

TEST(Allocation, BuildAndDrawingPassAllocateNothing) {
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    const long before = allocations.load();
    for (std::int32_t turn = 0; turn < 360; turn += 7) {
        kaleidober(*model, 20, 120, turn);
        Paintwmf(*model, {60, 0.5, 3840, 2160}, *frame);
    }
    // Extreme zoom takes the clipping path.
    kaleidober(*model, 12, 120, 0);
    Paintwmf(*model, {60, 1e-12, 793, 669}, *frame);
    EXPECT_EQ(allocations.load() - before, 0);
}

// The rigid ring computes a count's poses on its first use; every build
// after that only scales them.
TEST(Allocation, RigidRingAllocatesNothingAfterItsFirstUse) {
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    for (std::int32_t n = 6; n <= MaxTetrahedra; n += 2) {
        ASSERT_TRUE(buildRigidRing(*model, n, 120, 0));
    }
    const long before = allocations.load();
    for (std::int32_t turn = -720; turn < 720; turn += 7) {
        for (std::int32_t n = 6; n <= MaxTetrahedra; n += 2) {
            buildRigidRing(*model, n, 120, turn);
        }
        Paintwmf(*model, {60, 1.0, 793, 669}, *frame);
    }
    buildRigidRing(*model, 7, 120, 0);
    EXPECT_EQ(allocations.load() - before, 0);
}

// The Moebius ring likewise: solving for its modulus and its poses happen
// on a count's first use, never again.
TEST(Allocation, MoebiusRingAllocatesNothingAfterItsFirstUse) {
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    for (std::int32_t n = 7; n <= MaxTetrahedra; ++n) {
        ASSERT_TRUE(buildMoebiusRing(*model, n, 120, 0));
    }
    const long before = allocations.load();
    for (std::int32_t turn = -720; turn < 720; turn += 7) {
        for (std::int32_t n = 7; n <= MaxTetrahedra; ++n) {
            buildMoebiusRing(*model, n, 120, turn);
            moebiusRingTwist(n);
            moebiusRingModulus(n);
        }
        Paintwmf(*model, {60, 1.0, 793, 669}, *frame);
    }
    buildMoebiusRing(*model, 6, 120, 0);
    EXPECT_EQ(allocations.load() - before, 0);
}

} // namespace
} // namespace kaleido
