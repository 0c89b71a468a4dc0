/*
 * Computes the Moebius ring's poses over a whole turn and hands them out, to the model by whole
 * degrees or as hinges at any angle. Each count has its own RingTable, filled on first use in a
 * fixed order: constants, elliptic values at the hinge offsets, the reference pose, then the poses
 * fitted to it. Cached and freely chosen angles both pass through curveAt and place, so they share
 * one placement. The public functions check the count before they touch a table, because it serves
 * as an unchecked index.
 */
#include "moebiusring.h"

#include "extendedtrig.h"
#include "modelparts.h"
#include "moebiuscurve.h"
#include "pointfit.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace kaleido {
namespace {

struct Hinges {
    std::array<ExtendedPoint, MaxTetrahedra> midpoints{};
    std::array<ExtendedPoint, MaxTetrahedra> directions{};
};

// What a count's first use computes once.
struct RingTable {
    // Guards all the other fields: they are written inside the one call and only read afterwards,
    // through a const reference.
    std::once_flag once;
    MoebiusConstants constants{};
    std::array<JacobiValues, MaxTetrahedra> steps{}; // at j delta
    // Vertices 2j and 2j + 1 are the ends of hinge j; entries from 2n on stay zero and take no
    // part in the fit.
    std::array<ExtendedPoint, 2 * MaxTetrahedra> reference{};
    bool positiveHandedness = true;
    // PosesPerTurn rows of 2n vertices for L = 1.
    std::vector<ExtendedPoint> vertices;
};

void verticesOf(const Hinges& h, std::int32_t n, ExtendedPoint* out) {
    for (std::int32_t j = 0; j < n; ++j) {
        out[2 * j] = h.midpoints[j] - h.directions[j];
        out[2 * j + 1] = h.midpoints[j] + h.directions[j];
    }
}

// Needs constants and steps to be filled. The curvatures come from combining omega with the stored
// steps, so a new pose needs no elliptic evaluation per hinge.
Hinges curveAt(const RingTable& t, const JacobiValues& omega) {
    std::array<Extended, MaxTetrahedra + 1> kappa{};
    curvaturesAt(t.constants, omega, t.steps, kappa);
    Hinges h;
    curveFrom(t.constants, kappa, h.midpoints.data(), h.directions.data());
    return h;
}

// The reference pose's coordinates: origin at the centroid, z along the
// best-fit plane's normal, the midpoints counter-clockwise, hinge 0's
// midpoint at the azimuth PhaseOffset.
void placeReference(RingTable& t, const Hinges& h) {
    const std::int32_t n = t.constants.n;
    std::array<ExtendedPoint, 2 * MaxTetrahedra> points{};
    verticesOf(h, n, points.data());
    const ExtendedPoint centre = centroid(points.data(), 2 * n);
    for (std::int32_t i = 0; i < 2 * n; ++i) {
        points[i] = points[i] - centre;
    }
    const std::array<ExtendedPoint, 3> axes = principalAxes(points.data(), 2 * n);
    ExtendedPoint normal = axes[2];
    // Sums to twice the signed area of the midpoint polygon seen along the normal. principalAxes
    // leaves the sign open, so a negative sum flips the normal.
    Extended winding = 0;
    for (std::int32_t j = 0; j < n; ++j) {
        winding += dot(cross(h.midpoints[j] - centre, h.midpoints[(j + 1) % n] - centre), normal);
    }
    if (winding < 0) {
        normal = -1 * normal;
    }
    const ExtendedPoint m0 = h.midpoints[0] - centre;
    // Removing the part along the normal leaves hinge 0's direction within the plane. Scaling it
    // to unit length requires that this remainder is not zero.
    ExtendedPoint u = m0 - dot(m0, normal) * normal;
    u = (1 / std::sqrt(dot(u, u))) * u;
    const ExtendedPoint w = cross(normal, u);
    const Extended c = extendedCos(PhaseOffset);
    const Extended s = extendedSin(PhaseOffset);
    // A point along u maps to (c, s, 0), which is the azimuth wanted. The first two rows have the
    // normal as their cross product, so this is a rotation and not a mirror image, and handedness
    // is kept.
    const Rotation frame{{c * u - s * w, s * u + c * w, normal}};
    for (std::int32_t i = 0; i < 2 * n; ++i) {
        t.reference[i] = frame(points[i]);
    }
}

// Centred and turned onto the reference as well as it fits.
void place(const RingTable& t, const Hinges& h, ExtendedPoint* out) {
    const std::int32_t n = t.constants.n;
    verticesOf(h, n, out);
    // bestRotation works on centred sets only. The reference was centred when it was made, so just
    // this pose has to be shifted.
    const ExtendedPoint centre = centroid(out, 2 * n);
    for (std::int32_t i = 0; i < 2 * n; ++i) {
        out[i] = out[i] - centre;
    }
    const Rotation r = bestRotation(out, t.reference.data(), 2 * n);
    for (std::int32_t i = 0; i < 2 * n; ++i) {
        out[i] = r(out[i]);
    }
}

constexpr std::int32_t QuarterDegrees = PosesPerTurn / 4;
using EighthTable = std::array<JacobiValues, QuarterDegrees / 2 + 1>;

// sn, cn and dn at omega = degree K / 90 from those of the first 45
// degrees: a direct evaluation costs a dozen quad-precision calls, these
// identities a few divisions. With k' = sqrt(1 - k^2):
// (sn, cn, dn)(K - u) = (cn / dn, k' sn / dn, k' / dn) and
// (sn, cn, dn)(u + K) = (cn / dn, -k' sn / dn, k' / dn).
JacobiValues atDegree(const EighthTable& eighth, Extended complement, std::int32_t degree) {
    // Degree 250 gives within = 70, so entry 20 is read and reflected to 70 degrees, then shifted
    // by two quarters. Degree 130 gives within = 40, needs no reflection and takes one shift.
    const std::int32_t within = degree % QuarterDegrees;
    JacobiValues v = eighth[static_cast<std::size_t>(std::min(within, QuarterDegrees - within))];
    if (within > QuarterDegrees / 2) {
        v = {v.cn / v.dn, complement * v.sn / v.dn, complement / v.dn};
    }
    // The shift is applied once per whole quarter, at most three times for degrees below 360; cn
    // and sn pick up their signs on the way.
    for (std::int32_t q = 0; q < degree / QuarterDegrees; ++q) {
        v = {v.cn / v.dn, -complement * v.sn / v.dn, complement / v.dn};
    }
    return v;
}

void fill(RingTable& t, std::int32_t n) {
    t.constants = solveMoebiusRing(n);
    const MoebiusConstants& c = t.constants;
    const JacobiElliptic jacobi(c.modulus);
    for (std::int32_t j = 0; j < n; ++j) {
        t.steps[j] = jacobi.at(j * c.delta);
    }
    // The start pose is omega = 0, where sn = 0 and cn = dn = 1. It must be placed before the loop
    // over the degrees, since place fits every pose to it.
    placeReference(t, curveAt(t, {0, 1, 1}));
    const ExtendedPoint* r = t.reference.data();
    // The sign of link 0's volume stands for all links and all poses, because the links share one
    // handedness and rotations preserve it.
    const Extended triple = dot(r[1] - r[0], cross(r[2] - r[0], r[3] - r[0]));
    t.positiveHandedness = triple > 0;
    EighthTable eighth{};
    // Fills 46 entries, for 0 to 45 degrees inclusive; atDegree reads the last one at the middle
    // of a quarter.
    for (std::size_t degree = 0; degree < eighth.size(); ++degree) {
        eighth[degree] =
            jacobi.at(c.quarterPeriod * static_cast<Extended>(degree) / QuarterDegrees);
    }
    // The product form keeps its precision when the modulus is close to 1, where 1 - k * k would
    // cancel digits.
    const Extended complement = std::sqrt((1 - c.modulus) * (1 + c.modulus));
    t.vertices.resize(static_cast<std::size_t>(PosesPerTurn * 2 * n));
    for (std::int32_t degree = 0; degree < PosesPerTurn; ++degree) {
        place(t, curveAt(t, atDegree(eighth, complement, degree)),
              &t.vertices[static_cast<std::size_t>(degree * 2 * n)]);
    }
}

const RingTable& tableFor(std::int32_t n) {
    static std::array<RingTable, MaxTetrahedra + 1> tables;
    RingTable& table = tables[n];
    // Threads asking for the same count wait until its table is complete, while different counts
    // do not block each other. If the filling throws, the flag stays unset and the next call tries
    // again.
    std::call_once(table.once, [&table, n] { fill(table, n); });
    return table;
}

} // namespace

bool moebiusRingSupports(std::int32_t count) {
    return count >= FewestMoebiusLinks && count <= MaxTetrahedra;
}

double moebiusRingTwist(std::int32_t count) {
    if (!moebiusRingSupports(count)) {
        return 0.0;
    }
    const MoebiusConstants& c = tableFor(count).constants;
    return static_cast<double>(extendedAtan2(c.sinTwist, c.cosTwist));
}

double moebiusRingModulus(std::int32_t count) {
    return moebiusRingSupports(count) ? static_cast<double>(tableFor(count).constants.modulus)
                                      : 0.0;
}

bool buildMoebiusRing(KaleidoModel& model, std::int32_t count, std::int32_t edgeLength,
                      std::int32_t turnDegrees) {
    if (!moebiusRingSupports(count)) {
        return buildNoRing(model);
    }
    const RingTable& table = tableFor(count);
    buildFromPoses(model, {table.vertices.data(), count, true, table.positiveHandedness},
                   edgeLength, turnDegrees);
    return true;
}

bool moebiusRingHinges(std::int32_t count, long double turn, RingHinges& hinges) {
    if (!moebiusRingSupports(count)) {
        return false;
    }
    const RingTable& table = tableFor(count);
    const MoebiusConstants& c = table.constants;
    const JacobiElliptic jacobi(c.modulus);
    // A turn of pi gives omega = 2K, the same pose as 180 whole degrees. The angle is not reduced
    // first, as the functions are periodic.
    const Extended omega = 4 * c.quarterPeriod * static_cast<Extended>(turn) / (2 * ExtendedPi);
    std::array<ExtendedPoint, 2 * MaxTetrahedra> placed{};
    place(table, curveAt(table, jacobi.at(omega)), placed.data());
    for (std::int32_t k = 0; k < count; ++k) {
        const ExtendedPoint& lower = placed[2 * k];
        const ExtendedPoint& upper = placed[2 * k + 1];
        // The ends are X - b and X + b, so half their sum gives back X and half their difference
        // b, now in the placed position.
        hinges.midpoints[k] = rounded(static_cast<Extended>(0.5L) * (lower + upper));
        hinges.directions[k] = rounded(static_cast<Extended>(0.5L) * (upper - lower));
    }
    return true;
}

} // namespace kaleido
