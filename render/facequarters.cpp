#include "facequarters.h"

#include "drawingpass.h"
#include "extended.h"
#include "rigidring.h"

#include <cmath>

namespace kaleido {
namespace {

constexpr std::int32_t DegreesPerTurn = 360;
constexpr std::int32_t DegreesPerQuarter = DegreesPerTurn / TurnQuarters;
// Any size builds the same directions.
constexpr std::int32_t EdgeLength = 120;

// The x part of the face's outward unit normal: the viewer looks along -x,
// as the drawing pass orders faces by depth.
double towardsViewer(const KaleidoModel& m, const TFace& f) {
    const TPoint3D& a = m.Vertices[f.A];
    const TPoint3D& b = m.Vertices[f.B];
    const TPoint3D& c = m.Vertices[f.C];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    return nx / std::sqrt(nx * nx + ny * ny + nz * nz);
}

} // namespace

std::vector<int> faceQuarters(std::int32_t count, std::int32_t elevationDegrees) {
    if (!rigidRingSupports(count)) {
        return {};
    }
    const std::size_t faces = static_cast<std::size_t>(4 * count);
    std::vector<double> best(faces, -2.0);
    std::vector<int> quarters(faces, 0);
    KaleidoModel model;
    for (std::int32_t turn = 0; turn < DegreesPerTurn; ++turn) {
        buildRigidRing(model, count, EdgeLength, turn);
        TiltModel(model, degreesToRadians(elevationDegrees));
        for (std::size_t j = 0; j < faces; ++j) {
            const double look = towardsViewer(model, model.Faces[j]);
            if (look > best[j]) {
                best[j] = look;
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
