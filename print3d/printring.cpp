/*
 * Turns a print request into placed meshes or names the problem that prevents it. printParts makes
 * one link shape and a motion per link, placedRing applies them and sets the result on the bed,
 * and buildPrintRing checks the request and the size before handing the ring over. printHinges
 * finds its limits by running the same steps on trial hinges.
 */
#include "printring.h"

#include "linkframes.h"
#include "linkshape.h"
#include "printpose.h"

#include <algorithm>
#include <cmath>

namespace kaleido {
namespace {

// Lowest point at z = 0, the box centred on the build volume's middle.
void placeOnBed(std::vector<Mesh>& links, Vec3& size) {
    Vec3 lo{1e300, 1e300, 1e300};
    Vec3 hi{-1e300, -1e300, -1e300};
    for (const Mesh& m : links) {
        for (const Vec3 p : m.vertices) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    const double middle = PrintVolumeMm / 2;
    // A box from x = 10 to 50 has its middle at 30 and moves by 90 - 30 = 60, to 70..110.
    const Vec3 shift{middle - (lo.x + hi.x) / 2, middle - (lo.y + hi.y) / 2, -lo.z};
    for (Mesh& m : links) {
        for (Vec3& p : m.vertices) {
            p = p + shift;
        }
    }
    size = hi - lo;
}

} // namespace

bool ringPrints(RingModel ring, std::int32_t count) {
    return ringFacts(ring).rigidLinks && ringSupports(ring, count);
}

std::optional<PrintParts> printParts(const PrintRequest& request) {
    // `!(x > 0)` also turns away NaN, which `x <= 0` would let through; infinity needs its own
    // test.
    if (!ringPrints(request.ring, request.count) || !(request.hingeMm > 0) ||
        !std::isfinite(request.hingeMm)) {
        return std::nullopt;
    }
    const double halfHinge = request.hingeMm / 2;
    const auto shape =
        linkShape(linkFrame(request.ring, request.count, halfHinge), request.clearanceMm);
    if (!shape) {
        return std::nullopt;
    }
    PrintParts parts;
    parts.link = shape->mesh;
    parts.knucklesPerHinge = shape->knuckles;
    if (request.turnDegrees) {
        // With a given turn, the pose's link, face and linksOnBed stay 0 and the motions get no
        // bed rotation.
        parts.pose.turnDegrees = *request.turnDegrees;
        parts.motions = linkMotions(request.ring, request.count, halfHinge, *request.turnDegrees);
        return parts;
    }
    parts.pose = printPose(request.ring, request.count);
    // One rotation for all links, applied after each link's own motion, so the ring turns as a
    // whole and the gaps between links stay as they are.
    const Motion bed = bedMotion(request.ring, request.count, parts.pose);
    for (const Motion& m :
         linkMotions(request.ring, request.count, halfHinge, parts.pose.turnDegrees)) {
        parts.motions.push_back(compose(bed, m));
    }
    return parts;
}

namespace {

std::optional<PrintedRing> placedRing(const PrintRequest& request) {
    const auto parts = printParts(request);
    if (!parts) {
        return std::nullopt;
    }
    PrintedRing ring;
    ring.pose = parts->pose;
    ring.knucklesPerHinge = parts->knucklesPerHinge;
    for (const Motion& m : parts->motions) {
        ring.links.push_back(moved(parts->link, m));
    }
    placeOnBed(ring.links, ring.size);
    return ring;
}

bool fitsVolume(const PrintedRing& ring) {
    return ring.size.x <= PrintVolumeMm && ring.size.y <= PrintVolumeMm &&
           ring.size.z <= PrintVolumeMm;
}

} // namespace

PrintHinges printHinges(RingModel ring, std::int32_t count, double clearanceMm) {
    PrintHinges hinges;
    if (!ringPrints(ring, count)) {
        return hinges;
    }
    PrintRequest request{ring, count, 1.0, clearanceMm, std::nullopt};
    for (std::int32_t mm = 1; mm <= 1000; ++mm) {
        request.hingeMm = mm;
        // The shape alone decides the smallest hinge, so no ring is placed here. If no length up
        // to 1000 mm works, smallest stays 0.
        if (linkShape(linkFrame(ring, count, mm / 2.0), clearanceMm)) {
            hinges.smallest = mm;
            break;
        }
    }
    if (hinges.smallest == 0) {
        return hinges;
    }
    // The box grows with the hinge, a little more than in proportion.
    const auto fits = [&](std::int32_t mm) {
        request.hingeMm = mm;
        const auto placed = placedRing(request);
        return placed && fitsVolume(*placed);
    };
    request.hingeMm = 100;
    const auto probe = placedRing(request);
    if (!probe) {
        return hinges;
    }
    const Vec3 s = probe->size;
    // The 100 mm probe gives a first guess by proportion: a longest side of 250 gives 100 * 180 /
    // 250 = 72, and 1 more is 73. The loops then step down to a hinge that fits, and up while the
    // next one does.
    auto mm = static_cast<std::int32_t>(100 * PrintVolumeMm / std::max({s.x, s.y, s.z})) + 1;
    while (mm > hinges.smallest && !fits(mm)) {
        --mm;
    }
    while (fits(mm + 1)) {
        ++mm;
    }
    // The way down can stop at the smallest hinge without a fit, hence the last test.
    hinges.largest = fits(mm) ? mm : 0;
    return hinges;
}

PrintOutcome buildPrintRing(const PrintRequest& request) {
    PrintOutcome outcome;
    // Tested first because placedRing returns nothing for such a ring too, which would then be
    // reported as a hinge too small.
    if (!ringPrints(request.ring, request.count)) {
        outcome.problem = PrintProblem::NotRigid;
        return outcome;
    }
    // Written so that NaN fails as well; both bounds are allowed.
    if (!(request.clearanceMm >= MinClearanceMm && request.clearanceMm <= MaxClearanceMm)) {
        outcome.problem = PrintProblem::BadClearance;
        return outcome;
    }
    // The hinge is measured by the print pose, whichever pose is written.
    PrintRequest printing = request;
    printing.turnDegrees.reset();
    std::optional<PrintedRing> ring = placedRing(printing);
    if (!ring) {
        outcome.problem = PrintProblem::HingeTooSmall;
        outcome.limitMm = printHinges(request.ring, request.count, request.clearanceMm).smallest;
        return outcome;
    }
    if (!fitsVolume(*ring)) {
        outcome.problem = PrintProblem::HingeTooLarge;
        outcome.limitMm = printHinges(request.ring, request.count, request.clearanceMm).largest;
        return outcome;
    }
    outcome.ring = request.turnDegrees ? placedRing(request) : std::move(ring);
    return outcome;
}

} // namespace kaleido
