#include "indexhandover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kaleido {
namespace {

FrameIndices indicesOf(std::uint8_t value) {
    return std::make_shared<const std::vector<std::uint8_t>>(3, value);
}

TEST(IndexHandOver, EachFrameIsTakenOnceByTheNext) {
    std::atomic<bool> stop{false};
    IndexHandOver handOver(stop, 2);
    handOver.publish(0, indicesOf(7));
    handOver.publish(1, nullptr); // frame 1 failed
    const FrameIndices first = handOver.take(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->front(), 7);
    EXPECT_EQ(handOver.take(1), nullptr);
    // Taken frames are gone; their slots serve the frames after.
    handOver.publish(3, indicesOf(5));
    EXPECT_EQ(handOver.take(3)->front(), 5);
}

TEST(IndexHandOver, TakeWaitsForTheWorkerStillPainting) {
    std::atomic<bool> stop{false};
    IndexHandOver handOver(stop, 2);
    std::thread painter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        handOver.publish(4, indicesOf(9));
    });
    const FrameIndices got = handOver.take(4);
    painter.join();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->back(), 9);
}

// A frame skipped because of a stop never publishes; the one after must
// not wait for it for ever.
TEST(IndexHandOver, AStopEndsTheWaitForAFrameThatNeverComes) {
    std::atomic<bool> stop{false};
    IndexHandOver handOver(stop, 2);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    EXPECT_EQ(handOver.take(3), nullptr);
    stopper.join();
}

} // namespace
} // namespace kaleido
