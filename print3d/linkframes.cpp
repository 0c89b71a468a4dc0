/*
 * Finds where each link of a ring lies, as a rotation and a shift from the link's own frame.
 * unitHinges reduces the built ring to hinge midpoints and half edges, and the frames, corners and
 * motions are all derived from these. Lengths stay those of the unit ring until a half hinge
 * scales them.
 */
#include "linkframes.h"

#include "kaleidomodel.h"
#include "printring.h"

namespace kaleido {
namespace {

Vec3 toVec(const TPoint3D& p) {
    return {p.x, p.y, p.z};
}

// Link k's frame: x along hinge k, y towards hinge k + 1's midpoint.
Motion frameOf(const UnitHinges& h, std::size_t k, double scale) {
    const Vec3 e1 = normalized(h.halves[k]);
    const Vec3 e2 = normalized(h.midpoints[k + 1] - h.midpoints[k]);
    const Vec3 e3 = cross(e1, e2);
    Motion m;
    // The axes are the matrix's columns, so (1, 0, 0) in the link's frame becomes e1 in the ring.
    // The scale touches only the shift, which puts the frame's origin midway between the two hinge
    // midpoints.
    m.rows = {Vec3{e1.x, e2.x, e3.x}, Vec3{e1.y, e2.y, e3.y}, Vec3{e1.z, e2.z, e3.z}};
    m.shift = (scale * 0.5) * (h.midpoints[k] + h.midpoints[k + 1]);
    return m;
}

} // namespace

UnitHinges unitHinges(RingModel ring, std::int32_t count, std::int32_t turnDegrees) {
    KaleidoModel model;
    UnitHinges h;
    if (!buildRing(model, {ring, count, 1, turnDegrees})) {
        return h;
    }
    // n + 1 hinges: the last one is hinge 0 as the closing link meets it.
    for (std::int32_t k = 0; k <= count; ++k) {
        // Vertices come in pairs, one pair to a hinge: a count of 8 reads up to vertices 16 and
        // 17. A ring that cannot be built has returned empty lists before this.
        const Vec3 lower = toVec(model.Vertices[static_cast<std::size_t>(2 * k)]);
        const Vec3 upper = toVec(model.Vertices[static_cast<std::size_t>(2 * k + 1)]);
        h.midpoints.push_back(0.5 * (lower + upper));
        h.halves.push_back(0.5 * (upper - lower));
    }
    return h;
}

LinkFrame linkFrame(RingModel ring, std::int32_t count, double halfHinge) {
    const UnitHinges h = unitHinges(ring, count, 0);
    LinkFrame f;
    f.halfHinge = halfHinge;
    f.spacing = halfHinge * length(h.midpoints[1] - h.midpoints[0]);
    const Motion m = frameOf(h, 0, 1.0);
    const Vec3 b = normalized(h.halves[1]);
    // Into the frame: the transpose of the rotation.
    Vec3 w{m.rows[0].x * b.x + m.rows[1].x * b.y + m.rows[2].x * b.z, 0.0,
           m.rows[0].z * b.x + m.rows[1].z * b.y + m.rows[2].z * b.z};
    // The y part was set to 0, so the length is made 1 again. Either sign describes the same hinge
    // line; the one with positive z is kept: (0.6, 0, -0.8) becomes (-0.6, 0, 0.8).
    w = normalized(w);
    f.second = w.z < 0 ? -1.0 * w : w;
    return f;
}

// Corners 0 and 1 lie on hinge k, 2 and 3 on hinge k + 1, the numbering TetrahedronFaces uses.
std::array<Vec3, 4> unitCorners(const UnitHinges& h, std::size_t k) {
    return {h.midpoints[k] - h.halves[k], h.midpoints[k] + h.halves[k],
            h.midpoints[k + 1] - h.halves[k + 1], h.midpoints[k + 1] + h.halves[k + 1]};
}

std::vector<Motion> linkMotions(RingModel ring, std::int32_t count, double halfHingeMm,
                                std::int32_t turnDegrees) {
    std::vector<Motion> motions;
    if (!ringPrints(ring, count)) {
        return motions;
    }
    const UnitHinges h = unitHinges(ring, count, turnDegrees);
    // The last link reads hinge `count`, the extra one unitHinges adds, so no index has to wrap
    // round.
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        motions.push_back(frameOf(h, k, halfHingeMm));
    }
    return motions;
}

} // namespace kaleido
