// Figures of the ring to print for every count of both rings: the hinges
// that work, the size and pose at the default hinge, and the least gap
// between any two links at every whole degree of the turn, at the default
// hinge and clearance and at the smallest hinge with the least and the
// most clearance. Takes some minutes; the tests sample the same.
#include "meshdistance.h"
#include "printring.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kaleido {
namespace {

struct Least {
    double gap = 1e300;
    std::int32_t turn = 0;
};

Least leastOverTheTurn(RingModel ring, std::int32_t count, double hinge, double clearance) {
    Least least;
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        const PrintOutcome made = buildPrintRing({ring, count, hinge, clearance, turn});
        if (!made.ring) {
            return {};
        }
        std::vector<test::BoxedMesh> links;
        for (const Mesh& m : made.ring->links) {
            links.push_back(test::boxed(m));
        }
        for (std::size_t i = 0; i < links.size(); ++i) {
            for (std::size_t j = i + 1; j < links.size(); ++j) {
                const double gap = test::meshDistance(links[i], links[j], clearance + 1.0);
                if (gap < least.gap) {
                    least = {gap, turn};
                }
            }
        }
    }
    return least;
}

void report(RingModel ring, std::int32_t count) {
    const PrintHinges hinges = printHinges(ring, count, DefaultClearanceMm);
    const PrintOutcome made =
        buildPrintRing({ring, count, double(hinges.largest), DefaultClearanceMm, std::nullopt});
    const Least atDefault = leastOverTheTurn(ring, count, hinges.largest, DefaultClearanceMm);
    const Least tight = leastOverTheTurn(
        ring, count, printHinges(ring, count, MinClearanceMm).smallest, MinClearanceMm);
    const Least loose = leastOverTheTurn(
        ring, count, printHinges(ring, count, MaxClearanceMm).smallest, MaxClearanceMm);
    const Vec3 s = made.ring->size;
    std::printf("%-7s %2d  hinge %2d..%3d mm  %3.0f x %3.0f x %3.0f mm  pose %3d° link %2d  "
                "least gap %.4f (%d°)  smallest hinge: %.4f at 0.2, %.4f at 0.8\n",
                ring == RingModel::Rigid ? "rigid" : "moebius", count, hinges.smallest,
                hinges.largest, s.x, s.y, s.z, made.ring->pose.turnDegrees,
                made.ring->pose.link + 1, atDefault.gap, atDefault.turn, tight.gap, loose.gap);
    std::fflush(stdout);
}

} // namespace
} // namespace kaleido

int main() {
    using namespace kaleido;
    for (std::int32_t n = 6; n <= 22; n += 2) {
        report(RingModel::Rigid, n);
    }
    for (std::int32_t n = 7; n <= 22; ++n) {
        report(RingModel::Moebius, n);
    }
}
