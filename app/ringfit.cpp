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

} // namespace

double fittingScale(RingModel ring, std::int32_t count, std::int32_t edge,
                    std::int32_t elevationDegrees, double scale, std::int32_t width,
                    std::int32_t height) {
    // A pixel kept free at every side for the outlines.
    const double halfWidth = width / 2 - 1;
    const double halfHeight = height / 2 - 1;
    if (!(halfWidth > 0.0 && halfHeight > 0.0 && scale > 0.0)) {
        return scale;
    }
    double across = 0.0; // the largest distance from the centre, in model units
    double up = 0.0;
    KaleidoModel model;
    for (std::int32_t turn = 0; turn < DegreesPerTurn; ++turn) {
        if (!buildRing(model, ring, count, edge, turn)) {
            return scale;
        }
        TiltModel(model, degreesToRadians(elevationDegrees));
        for (std::int32_t i = 0; i < model.VertexCount; ++i) {
            across = std::max(across, std::abs(model.Vertices[i].y));
            up = std::max(up, std::abs(model.Vertices[i].z));
        }
    }
    for (int click = 0; click < MaxClicks; ++click) {
        if (across / scale <= halfWidth && up / scale <= halfHeight) {
            break;
        }
        scale = zoomedOut(scale);
    }
    return scale;
}

} // namespace kaleido
