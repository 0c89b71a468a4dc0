// The binary glTF of a run: the time to make it (poses, keys and bytes, in
// memory, median of several runs, after one to fill the rings' caches) and
// its size, for each ring at 22 links and at the default count, 360 frames
// a degree apart, and the pose alone. The goal for the rigid and Moebius
// rings: a 360-frame run of 22 links in under 1 s and under 2 MB.

#include "gltfexport.h"
#include "ringmodel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace kaleido;

constexpr int Rounds = 7;
constexpr std::int32_t DefaultCount = 12;

struct Figures {
    double seconds = 0;
    qsizetype bytes = 0;
};

Figures measure(RingModel ring, std::int32_t count, std::int32_t frames) {
    ExportRequest request;
    request.settings.ring = ring;
    request.settings.count = count;
    request.format = OutputFormat::Glb;
    request.output = "bench.glb";
    request.frames = frames;
    const std::atomic<bool> stop{false};
    const TurnRunControl control(stop);
    std::vector<double> times;
    QByteArray bytes;
    for (int round = 0; round <= Rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (encodeGlbFile(request, control, bytes)) {
            std::fprintf(stderr, "the run failed\n");
            return {};
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (round > 0) {
            times.push_back(took.count());
        }
    }
    std::nth_element(times.begin(), times.begin() + Rounds / 2, times.end());
    return {times[Rounds / 2], bytes.size()};
}

} // namespace

int main() {
    std::printf("Binary glTF, 360 frames a degree apart (median of %d, in memory):\n", Rounds);
    std::printf("  %-8s %6s %8s %12s %12s\n", "ring", "links", "frames", "time", "size");
    for (const RingFacts& r : ringTable()) {
        for (const std::int32_t count : {22, DefaultCount}) {
            for (const std::int32_t frames : {360, 1}) {
                const Figures f = measure(r.kind, count, frames);
                std::printf("  %-8.*s %6d %8d %9.2f ms %9.1f KB\n",
                            static_cast<int>(r.option.size()), r.option.data(), count, frames,
                            f.seconds * 1e3, static_cast<double>(f.bytes) / 1e3);
            }
        }
    }
    return 0;
}
