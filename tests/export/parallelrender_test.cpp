/*
 * Checks that an exception thrown while a frame is produced comes out of runInOrder at the caller,
 * whether the run has one thread or several.
 */
#include "parallelrender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

namespace kaleido {
namespace {

TEST(RunInOrder, AFrameThatThrowsEndsTheRunThereAndReachesTheCaller) {
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        const std::atomic<bool> stop{false};
        std::vector<std::int32_t> consumed;
        const std::function<int(std::int32_t)> produce = [](std::int32_t k) {
            if (k == 5) {
                throw std::bad_alloc();
            }
            return static_cast<int>(k);
        };
        const std::function<bool(std::int32_t, int&)> consume = [&](std::int32_t k, int&) {
            consumed.push_back(k);
            return true;
        };
        // Frame 5 of 40 throws, so 0 to 4 are consumed in order and nothing after them.
        EXPECT_THROW(runInOrder(40, threads, 4, produce, consume, stop), std::bad_alloc);
        EXPECT_EQ(consumed, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    }
}

} // namespace
} // namespace kaleido
