#include "framememory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kaleido {
namespace {

TEST(FrameMemory, BoundsTheFramesInFlight) {
    const struct {
        std::int64_t perFrame;
        std::int64_t available;
        int threads;
        int expected;
    } cases[] = {
        {100, 99, 2, 0},   // not one fits
        {100, 100, 2, 1},  // one fits, but not within half
        {100, 1000, 2, 4}, // two a thread
        {100, 500, 8, 2},  // half the memory holds two
        {0, 0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perFrame << " of " << c.available);
        EXPECT_EQ(framesInFlight(c.perFrame, c.available, c.threads), c.expected);
    }
}

TEST(FrameMemory, StartsNoMoreThreadsThanTheirStacksAndFramesLeaveRoomFor) {
    constexpr std::int64_t MiB = 1 << 20;
    const struct {
        std::int64_t perFrame;
        std::int64_t available;
        int wanted;
        int expected;
    } cases[] = {
        {2 * MiB, 600 * MiB, 256, 25}, // an address-space limit: 12 MiB a thread in 300
        {2 * MiB, 24000 * MiB, 256, 256},
        {0, 0, 8, 1}, // never none
        {2 * MiB, 600 * MiB, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wanted << " threads in " << c.available / MiB);
        EXPECT_EQ(threadsWithin(c.perFrame, c.available, 8 * MiB, c.wanted), c.expected);
    }
}

} // namespace
} // namespace kaleido
