#pragma once
// Hands each frame's palette indices from the worker that painted it to the
// worker that encodes the next frame as its difference, so that every frame
// of a run is painted once. Frames start in order, so the frame a worker
// waits for has always been started before its own: the wait ends.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kaleido {

using FrameIndices = std::shared_ptr<const std::vector<std::uint8_t>>;

class IndexHandOver {
public:
    // `framesInFlight`: at most this many frames are started and not yet
    // handed over (the run's window). All memory is taken here, so that
    // publishing cannot fail.
    IndexHandOver(const std::atomic<bool>& stop, int framesInFlight);

    // Frame k's indices, or null when they could not be made. Every frame
    // that is started must publish, also when it fails.
    void publish(std::int32_t k, FrameIndices indices) noexcept;

    // Waits for frame k's indices and takes them out: only frame k + 1 needs
    // them. Null when frame k failed, or when the run is stopped meanwhile
    // (a frame skipped because of the stop never publishes).
    FrameIndices take(std::int32_t k);

private:
    struct Slot {
        std::int32_t frame = -1;
        FrameIndices indices;
    };

    const std::atomic<bool>& m_stop;
    std::mutex m_mutex;
    std::condition_variable m_published;
    // Frame k lives in slot k % size: by the time frame k + size starts,
    // frame k + 1 has been handed over, so it has taken frame k.
    std::vector<Slot> m_slots;
};

} // namespace kaleido
