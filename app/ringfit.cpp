/*
 * Finds the zoom at which a ring stays inside the surface through a whole turn. ringReach gathers
 * the farthest extents over all turn angles, ringFits compares them with half the surface, and
 * fittingScale zooms out until that test passes. A scale is model units per pixel: the larger it
 * is, the smaller the ring appears.
 */
#include "ringfit.h"

#include "drawingpass.h"
#include "extended.h"
#include "zoom.h"

#include <algorithm>
#include <cmath>

namespace kaleido {
namespace {

constexpr std::int32_t DegreesPerTurn = 360;
// Far more than any ring of the arrays needs from any zoom the window reaches.
constexpr int MaxClicks = 400;

// A pixel kept free at every side for the outlines.
double halfSpan(std::int32_t pixels) {
    // Whole-number division: 401 pixels give 199, and a side under 4 pixels leaves nothing
    // positive.
    return pixels / 2 - 1;
}

} // namespace

RingReach ringReach(const RingSpec& ring, std::int32_t elevationDegrees) {
    RingReach reach;
    KaleidoModel model;
    for (std::int32_t turn = 0; turn < DegreesPerTurn; ++turn) {
        if (!buildRing(model, {ring.kind, ring.count, ring.edge, turn})) {
            // One angle that cannot be built discards the extents gathered so far.
            return {};
        }
        TiltModel(model, degreesToRadians(elevationDegrees));
        for (std::int32_t i = 0; i < model.VertexCount; ++i) {
            reach.across = std::max(reach.across, std::abs(model.Vertices[i].y));
            reach.up = std::max(reach.up, std::abs(model.Vertices[i].z));
        }
    }
    reach.built = true;
    return reach;
}

bool ringFits(const RingReach& reach, double scale, std::int32_t width, std::int32_t height) {
    return !reach.built ||
           (reach.across / scale <= halfSpan(width) && reach.up / scale <= halfSpan(height));
}

double fittingScale(const RingReach& reach, double scale, std::int32_t width, std::int32_t height) {
    // Negated as a whole, so that a NaN scale returns here too.
    if (!(halfSpan(width) > 0.0 && halfSpan(height) > 0.0 && scale > 0.0)) {
        return scale;
    }
    for (int click = 0; click < MaxClicks && !ringFits(reach, scale, width, height); ++click) {
        scale = zoomedOut(scale);
    }
    return scale;
}

} // namespace kaleido
