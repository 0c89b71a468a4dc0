/*
 * Turns one row of a pose table into a finished model: scaled vertices, wrap-around copies, faces,
 * then probes.
 */
#include "modelparts.h"

namespace kaleido {

void buildFromPoses(KaleidoModel& model, const PosedRing& ring, std::int32_t edgeLength,
                    std::int32_t turnDegrees) {
    const std::int32_t n = ring.n;
    // The remainder keeps the dividend's sign, so -90 becomes row 270. TurnAngle below still takes
    // the unreduced angle.
    std::int32_t degree = turnDegrees % PosesPerTurn;
    if (degree < 0) {
        degree += PosesPerTurn;
    }
    // In 64 bits: the absolute value of INT32_MIN does not fit 32.
    const std::int64_t wide = edgeLength;
    const Extended L = static_cast<Extended>(wide < 0 ? -wide : wide);
    const ExtendedPoint* row = ring.poses + static_cast<std::ptrdiff_t>(degree) * 2 * n;
    for (std::int32_t i = 0; i < 2 * n; ++i) {
        model.Vertices[i] = rounded(L * row[i]);
    }
    model.EdgeLength = edgeLength;
    model.TurnAngle = degreesToRadians(turnDegrees);
    model.VertexCount = 2 * n;
    if (ring.closesReversed) {
        copyWrapAroundReversed(model);
    } else {
        copyWrapAround(model);
    }
    // Tests whether a handedness is given, not which one: a stored false also takes this branch.
    if (ring.oneHandedness) {
        buildFacesOfOneHandedness(model, n, *ring.oneHandedness);
    } else {
        buildFaces(model, n);
    }
    buildProbes(model);
}

bool buildNoRing(KaleidoModel& model) {
    model.VertexCount = 0;
    model.FaceCount = 0;
    return false;
}

} // namespace kaleido
