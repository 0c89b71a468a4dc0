#include "rigidring.h"

#include "extended.h"
#include "extendedtrig.h"
#include "modelparts.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace kaleido {
namespace {

// How the pose follows from the turning angle tau, with phi = 4 pi / n and
// kappa = tan(phi / 2). Tetrahedron 0 gets the frame t_0 = (c, 0, s),
// b_0 = -(cos tau p1 + sin tau p2), b_1 = -sin tau p1 + cos tau p2 with
// p1 = (0, 1, 0) and p2 = (-s, 0, c), turned about z afterwards to fix the
// gauge. Its neighbour's axis t_1 is t_0 turned about b_1 by the angle B
// whose half has the tangent kappa c cos tau: that puts t_1 . e_z at -s,
// so the axes' heights cancel in pairs and the ring closes. Then
// b_2 = R b_0 (R the rotation by phi about z) is perpendicular to b_1
// exactly when s / (1 - s^2) = -kappa sin tau cos tau, which holds along
// the whole turn. Everything but the few sines and cosines of fixed angles
// is rational or a square root, so the poses are the same on every system.

// A rotation about z by the angle with this cosine and sine.
struct Turn {
    Extended cos;
    Extended sin;
    ExtendedPoint operator()(const ExtendedPoint& p) const {
        return {cos * p.x - sin * p.y, sin * p.x + cos * p.y, p.z};
    }
};

Extended regularSpacing() {
    return std::sqrt(static_cast<Extended>(2));
}

Extended spacingFor(std::int32_t n) {
    // Just above the bound tan(2 pi / n) = sqrt 3, rounded up to two decimals.
    return n == 6 ? static_cast<Extended>(174) / 100 : regularSpacing();
}

// What a count fixes: the symmetry's rotations, the gauge and kappa.
struct RingConstants {
    std::int32_t n = 0;
    Extended spacing = 0;
    Extended kappa = 0;
    Turn step{};  // by 4 pi / n, hinge k to hinge k + 2
    Turn phase{}; // the azimuth of hinge 0's midpoint
    std::array<Turn, MaxTetrahedra / 2> copies{};
};

RingConstants constantsFor(std::int32_t n, Extended spacing) {
    RingConstants k;
    k.n = n;
    k.spacing = spacing;
    const Extended half = 2 * ExtendedPi / n;
    k.kappa = extendedSin(half) / extendedCos(half);
    k.step = {extendedCos(2 * half), extendedSin(2 * half)};
    k.phase = {extendedCos(PhaseOffset), extendedSin(PhaseOffset)};
    k.copies[0] = {1, 0};
    for (std::int32_t j = 1; j < n / 2; ++j) {
        const Extended angle = static_cast<Extended>(4 * j) * ExtendedPi / n;
        k.copies[j] = {extendedCos(angle), extendedSin(angle)};
    }
    return k;
}

// Midpoints and directions of all n hinges for L = 1.
void hingesAt(const RingConstants& k, Extended cosTau, Extended sinTau, ExtendedPoint* midpoints,
              ExtendedPoint* directions) {
    const Extended twist = k.kappa * sinTau * cosTau;
    const Extended s = -(2 * twist) / (1 + std::sqrt(1 + 4 * twist * twist));
    const Extended c = std::sqrt((1 - s) * (1 + s));
    ExtendedPoint t0{c, 0, s};
    ExtendedPoint b0{sinTau * s, -cosTau, -sinTau * c};
    ExtendedPoint b1{-cosTau * s, -sinTau, cosTau * c};
    const Extended half = k.kappa * c * cosTau;
    const Extended denominator = 1 + half * half;
    const Extended cosB = (1 - half * half) / denominator;
    const Extended sinB = 2 * half / denominator;
    const ExtendedPoint t1 = cosB * t0 - sinB * b0;

    // m_2 = R m_0 = m_0 + d (t_0 + t_1): solve (R - I) m_0 = d (t_0 + t_1)
    // in the plane; the heights -d s / 2 and d s / 2 centre the ring.
    const Extended wx = k.spacing * (t0.x + t1.x);
    const Extended wy = k.spacing * (t0.y + t1.y);
    const Extended a = k.step.cos - 1;
    const Extended det = a * a + k.step.sin * k.step.sin;
    ExtendedPoint m0{(a * wx + k.step.sin * wy) / det, (a * wy - k.step.sin * wx) / det,
                     -k.spacing * s / 2};

    // The gauge: turn m_0 onto its meridian.
    const Extended r = std::sqrt(m0.x * m0.x + m0.y * m0.y);
    const Turn gauge{(m0.x * k.phase.cos + m0.y * k.phase.sin) / r,
                     (m0.x * k.phase.sin - m0.y * k.phase.cos) / r};
    t0 = gauge(t0);
    b0 = gauge(b0);
    b1 = gauge(b1);
    m0 = gauge(m0);
    const ExtendedPoint m1 = m0 + k.spacing * t0;

    for (std::int32_t j = 0; j < k.n / 2; ++j) {
        const Turn& copy = k.copies[j];
        midpoints[2 * j] = copy(m0);
        midpoints[2 * j + 1] = copy(m1);
        directions[2 * j] = copy(b0);
        directions[2 * j + 1] = copy(b1);
    }
}

Extended radians(Extended degrees) {
    return degrees * ExtendedPi / 180;
}

struct PoseTable {
    std::once_flag once;
    // PosesPerTurn rows of 2n vertices for L = 1.
    std::vector<ExtendedPoint> vertices;
};

const ExtendedPoint* posesFor(std::int32_t n) {
    static std::array<PoseTable, MaxTetrahedra + 1> tables;
    PoseTable& table = tables[n];
    std::call_once(table.once, [&table, n] {
        const RingConstants k = constantsFor(n, spacingFor(n));
        table.vertices.resize(static_cast<std::size_t>(PosesPerTurn * 2 * n));
        std::array<ExtendedPoint, MaxTetrahedra> midpoints{};
        std::array<ExtendedPoint, MaxTetrahedra> directions{};
        for (std::int32_t degree = 0; degree < PosesPerTurn; ++degree) {
            const Extended tau = radians(degree);
            hingesAt(k, extendedCos(tau), extendedSin(tau), midpoints.data(), directions.data());
            ExtendedPoint* row = &table.vertices[static_cast<std::size_t>(degree * 2 * n)];
            for (std::int32_t h = 0; h < n; ++h) {
                row[2 * h] = midpoints[h] - directions[h];
                row[2 * h + 1] = midpoints[h] + directions[h];
            }
        }
    });
    return table.vertices.data();
}

} // namespace

bool rigidRingSupports(std::int32_t count) {
    return count >= FewestRigidTetrahedra && count <= MaxTetrahedra && count % 2 == 0;
}

double rigidRingSpacing(std::int32_t count) {
    return rigidRingSupports(count) ? static_cast<double>(spacingFor(count)) : 0.0;
}

bool buildRigidRing(KaleidoModel& model, std::int32_t count, std::int32_t edgeLength,
                    std::int32_t turnDegrees) {
    if (!rigidRingSupports(count)) {
        return buildNoRing(model);
    }
    buildFromPoses(model, {posesFor(count), count, false, std::nullopt}, edgeLength, turnDegrees);
    return true;
}

bool rigidRingHinges(std::int32_t count, long double turn, long double spacing,
                     RingHinges& hinges) {
    if (!rigidRingSupports(count)) {
        return false;
    }
    const RingConstants k = constantsFor(count, spacing);
    std::array<ExtendedPoint, MaxTetrahedra> midpoints{};
    std::array<ExtendedPoint, MaxTetrahedra> directions{};
    hingesAt(k, extendedCos(turn), extendedSin(turn), midpoints.data(), directions.data());
    for (std::int32_t h = 0; h < count; ++h) {
        hinges.midpoints[h] = rounded(midpoints[h]);
        hinges.directions[h] = rounded(directions[h]);
    }
    return true;
}

} // namespace kaleido
