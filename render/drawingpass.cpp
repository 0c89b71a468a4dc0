/*
 * Paintwmf runs the stages in order: it refuses unusable input, turns the model in place, projects
 * the vertices into a local table and sorts the face indices by depth. Its last loop joins the
 * results: the facing test reads the tilted model, the corners come from the table and the place
 * in the order sets the shade. TiltModel has to come first, since the later stages read the
 * coordinates it leaves behind.
 */
#include "drawingpass.h"

#include "extended.h"
#include "extendedtrig.h"
#include "guardclip.h"

#include <cmath>

namespace kaleido {
namespace {

using Extended = long double;

constexpr std::int32_t BrightestShade = 255;
constexpr std::int32_t ShadeRange = 102;

// A positive angle brings the top towards the viewer: at 90 degrees (0, 0, 1) becomes (1, 0, 0).
void tiltPoint(TPoint3D& p, Extended cosE, Extended sinE) {
    // Both from the old coordinates, stored together: a true rotation.
    const double x = static_cast<double>(cosE * p.x + sinE * p.z);
    const double z = static_cast<double>(-sinE * p.x + cosE * p.z);
    p.x = x;
    p.z = z;
}

bool fitsGuard(Extended v) {
    return v >= -static_cast<Extended>(GuardLimit) && v <= static_cast<Extended>(GuardLimit);
}

// The model as kaleidober builds it never exceeds these; anything else is
// refused rather than read past the arrays.
bool withinCapacity(const KaleidoModel& m) {
    // The nine wrap-around copies must fit the screen table too, which caps VertexCount at 101 - 9
    // = 92.
    return m.VertexCount >= 0 && m.VertexCount + 8 < ModelCapacity && m.FaceCount >= 0 &&
           m.FaceCount <= ModelCapacity && m.VertexCount + WrapCopies <= ScreenPointCapacity;
}

bool cornersValid(const KaleidoModel& m, const TFace& f) {
    // VertexCount + 4 is the last vertex TiltModel turns; a higher index would bring untilted
    // coordinates into the facing test.
    const auto ok = [&](std::int32_t v) { return v >= 0 && v <= m.VertexCount + 4; };
    return ok(f.A) && ok(f.B) && ok(f.C);
}

void emitFace(const ScreenPoints& points, const TFace& f, const ViewSettings& view,
              DrawnFace& out) {
    const ScreenPoint& a = points[f.A];
    const ScreenPoint& b = points[f.B];
    const ScreenPoint& c = points[f.C];
    // One corner outside sends the whole triangle to the clip, which works from the exact
    // positions because that corner has no usable pixel.
    if (a.fits && b.fits && c.fits) {
        out.cornerCount = 3;
        out.corners[0] = a.pixel;
        out.corners[1] = b.pixel;
        out.corners[2] = c.pixel;
        out.clipped = false;
        return;
    }
    out.cornerCount = clipToGuardBand({{{a.x, a.y}, {b.x, b.y}, {c.x, c.y}}}, view.width,
                                      view.height, GuardMargin, out.corners);
    out.clipped = true;
}

} // namespace

void TiltModel(KaleidoModel& model, double elevationAngle) {
    const Extended e = elevationAngle;
    const Extended cosE = extendedCos(e);
    const Extended sinE = extendedSin(e);
    for (std::int32_t i = 0; i <= model.VertexCount + 4; ++i) {
        tiltPoint(model.Vertices[i], cosE, sinE);
    }
    for (std::int32_t j = 0; j < model.FaceCount; ++j) {
        tiltPoint(model.ProbeA[j], cosE, sinE);
        tiltPoint(model.ProbeB[j], cosE, sinE);
        tiltPoint(model.ProbeC[j], cosE, sinE);
    }
}

PixelPoint roundToPixel(long double x, long double y) {
    // The low 32 bits of the 64-bit integer; callers only ask for values that
    // fit the guard band, far inside both ranges.
    const auto toPixel = [](long double v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(
            static_cast<std::uint64_t>(static_cast<std::int64_t>(std::nearbyint(v)))));
    };
    return {toPixel(x), toPixel(y)};
}

void projectVertices(const KaleidoModel& model, const ViewSettings& view, ScreenPoints& points) {
    const std::int32_t centreX = view.width / 2;
    const std::int32_t centreY = view.height / 2;
    const Extended scale = view.scale;
    for (std::int32_t i = 0; i < model.VertexCount; ++i) {
        // x is depth by now and is dropped, so distance does not shrink anything. With scale 2 on
        // a 200 by 100 surface, y = 30 and z = 10 land on (115, 45).
        const TPoint3D& v = model.Vertices[i];
        // The quotient first, then the centre.
        const Extended x = v.y / scale + centreX;
        const Extended y = centreY - v.z / scale;
        const bool fits = fitsGuard(x) && fitsGuard(y);
        points[i] = {x, y, fits ? roundToPixel(x, y) : PixelPoint{0, 0}, fits};
    }
    // Ascending, so that fewer than nine vertices repeat periodically.
    const std::int32_t swap = model.ClosesReversed ? 1 : 0;
    // With 4 vertices and no swap, entry 8 is copied from entry 4, which already holds vertex 0.
    for (std::int32_t j = 0; j < WrapCopies; ++j) {
        points[model.VertexCount + j] = points[j ^ swap];
    }
}

void SortFaces(std::array<std::int32_t, DrawOrderCapacity>& drawOrder,
               std::array<double, ModelCapacity>& depthKeys, std::int32_t count) {
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        for (std::int32_t j = i + 1; j < count; ++j) {
            // Equal keys are not exchanged, yet their faces can still change places: keys 2, 2, 1
            // for faces 0, 1, 2 end in the order 2, 1, 0.
            if (depthKeys[i] > depthKeys[j]) {
                std::swap(drawOrder[i], drawOrder[j]);
                std::swap(depthKeys[i], depthKeys[j]);
            }
        }
    }
}

void orderFaces(const KaleidoModel& model, std::array<std::int32_t, DrawOrderCapacity>& drawOrder) {
    std::array<double, ModelCapacity> depthKeys;
    const std::int32_t count = model.FaceCount;
    for (std::int32_t k = 0; k < count; ++k) {
        drawOrder[k] = k;
        const auto larger = [](double p, double q) { return p > q ? p : q; };
        // The largest x belongs to the probe nearest the viewer, so ascending keys let nearer
        // faces paint over farther ones.
        depthKeys[k] = larger(model.ProbeA[k].x, larger(model.ProbeB[k].x, model.ProbeC[k].x));
    }
    SortFaces(drawOrder, depthKeys, count);
}

bool IsFrontFace(const KaleidoModel& model, std::int32_t a, std::int32_t b, std::int32_t c) {
    const TPoint3D& pa = model.Vertices[a];
    const TPoint3D& pb = model.Vertices[b];
    const TPoint3D& pc = model.Vertices[c];
    const double d1 = pb.y - pa.y;
    const double d2 = pb.z - pa.z;
    const double d3 = pc.y - pa.y;
    const double d4 = pc.z - pa.z;
    // This is the x component of the face's normal. In (y, z), corners (0, 0), (1, 0), (0, 1) give
    // 1 and pass; with the last two exchanged they give -1.
    const double cross =
        static_cast<double>(static_cast<Extended>(d1) * d4 - static_cast<Extended>(d2) * d3);
    return cross >= 0.0;
}

double facingCosine(const KaleidoModel& m, const TFace& f) {
    const TPoint3D& a = m.Vertices[f.A];
    const TPoint3D& b = m.Vertices[f.B];
    const TPoint3D& c = m.Vertices[f.C];
    const double ux = b.x - a.x;
    const double uy = b.y - a.y;
    const double uz = b.z - a.z;
    const double vx = c.x - a.x;
    const double vy = c.y - a.y;
    const double vz = c.z - a.z;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    return length > 0 ? nx / length : 0.0;
}

std::int32_t shadeAt(std::int32_t faceCount, std::int32_t position) {
    // The division drops its remainder: for 4 faces the step is 102 / 4 = 25, so positions 0 to 3
    // get 155, 180, 205 and 230. faceCount must not be 0.
    return BrightestShade - (ShadeRange / faceCount) * (faceCount - position);
}

void Paintwmf(KaleidoModel& model, const ViewSettings& view, Frame& frame) {
    frame.width = view.width;
    frame.height = view.height;
    frame.drawnCount = 0;
    // The negated comparison also refuses a NaN scale. Returning here leaves an empty frame of the
    // requested size and an untilted model.
    if (!withinCapacity(model) || !(view.scale > 0.0) || !std::isfinite(view.scale)) {
        return;
    }
    TiltModel(model, degreesToRadians(view.elevationDegrees));
    ScreenPoints points;
    projectVertices(model, view, points);

    std::array<std::int32_t, DrawOrderCapacity> drawOrder;
    orderFaces(model, drawOrder);
    const std::int32_t count = model.FaceCount;
    for (std::int32_t k = 0; k < count; ++k) {
        // Worked out at every position: a skipped face still takes its step.
        const std::int32_t shade = shadeAt(count, k);
        const TFace& f = model.Faces[drawOrder[k]];
        if (!cornersValid(model, f) || !IsFrontFace(model, f.A, f.B, f.C)) {
            continue;
        }
        DrawnFace& out = frame.faces[frame.drawnCount];
        out.position = k;
        out.face = drawOrder[k];
        out.shade = shade;
        emitFace(points, f, view, out);
        // A face clipped away entirely leaves the count alone, so the next one overwrites its
        // slot.
        if (out.cornerCount > 0) {
            ++frame.drawnCount;
        }
    }
}

} // namespace kaleido
