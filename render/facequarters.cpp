/*
 * Tries a ring at all 360 whole degrees, tilting each build, and keeps for each face the quarter
 * in which its facing cosine peaked; a second function turns such a quarter into a shade.
 */
#include "facequarters.h"

#include "drawingpass.h"
#include "extended.h"
#include "ringmodel.h"

#include <cmath>

namespace kaleido {
namespace {

constexpr std::int32_t DegreesPerTurn = 360;
constexpr std::int32_t DegreesPerQuarter = DegreesPerTurn / TurnQuarters;
// Any size builds the same directions.
constexpr std::int32_t EdgeLength = 120;

} // namespace

std::vector<int> faceQuarters(const RingSpec& ring, std::int32_t elevationDegrees) {
    const std::int32_t count = ring.count;
    if (!ringSupports(ring.kind, count)) {
        return {};
    }
    const std::size_t faces = static_cast<std::size_t>(4 * count);
    // Below any cosine, so turn 0 already replaces it.
    std::vector<double> best(faces, -2.0);
    std::vector<int> quarters(faces, 0);
    KaleidoModel model;
    for (std::int32_t turn = 0; turn < DegreesPerTurn; ++turn) {
        // Built afresh for each degree, since the tilt changes the model in place and would
        // otherwise add up.
        buildRing(model, {ring.kind, count, EdgeLength, turn});
        TiltModel(model, degreesToRadians(elevationDegrees));
        for (std::size_t j = 0; j < faces; ++j) {
            const double look = facingCosine(model, model.Faces[j]);
            // Strictly greater, so on a tie the earliest degree keeps the face.
            if (look > best[j]) {
                best[j] = look;
                // Whole division: degree 89 gives quarter 0, 90 gives 1, 359 gives 3.
                quarters[j] = turn / DegreesPerQuarter;
            }
        }
    }
    return quarters;
}

std::int32_t quarterShade(int quarter) {
    return shadeAt(TurnQuarters, quarter);
}

} // namespace kaleido
