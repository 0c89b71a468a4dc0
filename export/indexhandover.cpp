#include "indexhandover.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace kaleido {

IndexHandOver::IndexHandOver(const std::atomic<bool>& stop, int framesInFlight)
    : stop_(stop), slots_(static_cast<std::size_t>(std::max(1, framesInFlight) + 1)) {}

void IndexHandOver::publish(std::int32_t k, FrameIndices indices) noexcept {
    {
        std::lock_guard lock(mutex_);
        Slot& slot = slots_[static_cast<std::size_t>(k) % slots_.size()];
        slot.frame = k;
        slot.indices = std::move(indices);
    }
    published_.notify_all();
}

FrameIndices IndexHandOver::take(std::int32_t k) {
    // A signal handler can only raise the flag, not wake a waiting thread.
    constexpr auto StopPoll = std::chrono::milliseconds(50);
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[static_cast<std::size_t>(k) % slots_.size()];
    while (slot.frame != k) {
        if (stop_.load()) {
            return nullptr;
        }
        published_.wait_for(lock, StopPoll);
    }
    slot.frame = -1;
    return std::exchange(slot.indices, nullptr);
}

} // namespace kaleido
