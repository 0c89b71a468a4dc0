#include "kaleidomodel.h"

#include "extended.h"
#include "extendedtrig.h"
#include "modelparts.h"

#include <algorithm>
#include <cmath>

namespace kaleido {
namespace {

constexpr Extended Radius = RingRadius;
constexpr int WrapCopies = 9;

// Corners of the four faces of a tetrahedron, relative to its first vertex
// 2i, for an even i. An odd tetrahedron has the opposite handedness, so it
// lists the same triangles with B and C exchanged to keep them outward.
constexpr std::array<std::array<std::int32_t, 3>, 4> EvenFaceCorners{{
    {0, 2, 1},
    {0, 1, 3},
    {0, 3, 2},
    {1, 2, 3},
}};

struct Direction {
    Extended cos;
    Extended sin;
};
using HingeDirections = std::array<std::array<Direction, MaxTetrahedra>, MaxTetrahedra + 1>;

// The hinge directions depend on the count alone and the sine is slow, so
// they are computed once for every count, on first use.
const HingeDirections& hingeDirections() {
    static const HingeDirections table = [] {
        HingeDirections directions{};
        for (std::int32_t n = 1; n <= MaxTetrahedra; ++n) {
            for (std::int32_t i = 0; i < n; ++i) {
                const Extended hinge = static_cast<Extended>(2 * i) * ExtendedPi / n + PhaseOffset;
                directions[n][i] = {extendedCos(hinge), extendedSin(hinge)};
            }
        }
        return directions;
    }();
    return table;
}

void buildVertices(KaleidoModel& m, std::int32_t n) {
    const Extended L = m.EdgeLength;
    const Extended turn = m.TurnAngle;
    const Extended cosT = extendedCos(turn);
    const Extended sinT = extendedSin(turn);
    const auto& hinges = hingeDirections()[n];
    for (std::int32_t i = 0; i < n; ++i) {
        const Extended cosC = hinges[i].cos;
        const Extended sinC = hinges[i].sin;
        const bool even = i % 2 == 0;
        const Extended s = L * (even ? cosT : sinT);
        const Extended h = L * (even ? sinT : cosT);
        // The factors stay extended; each coordinate is rounded once, here.
        const Extended inner = Radius - s;
        const Extended outer = s + Radius;
        const double lowerZ = static_cast<double>(even ? h : -h);
        const double upperZ = static_cast<double>(even ? -h : h);
        m.Vertices[2 * i] = {static_cast<double>(inner * cosC), static_cast<double>(inner * sinC),
                             lowerZ};
        m.Vertices[2 * i + 1] = {static_cast<double>(outer * cosC),
                                 static_cast<double>(outer * sinC), upperZ};
    }
}

// The additions run in this order; another order can change the last bit.
double probeCoordinate(double weighted, double second, double third) {
    return static_cast<double>(((2.0L * weighted + second) + third) / 4.0L);
}

double lastProbeCoordinate(double p, double q, double r) {
    return static_cast<double>((static_cast<Extended>(p) + q + 2.0L * r) / 4.0L);
}

} // namespace

// One point at a time and ascending, so that a ring of fewer than nine
// vertices repeats itself periodically.
void copyWrapAround(KaleidoModel& m) {
    const std::int32_t start = m.VertexCount;
    for (std::int32_t k = start; k < start + WrapCopies; ++k) {
        m.Vertices[k] = m.Vertices[k - start];
    }
    m.ClosesReversed = false;
}

void copyWrapAroundReversed(KaleidoModel& m) {
    const std::int32_t start = m.VertexCount;
    for (std::int32_t k = 0; k < WrapCopies; ++k) {
        m.Vertices[start + k] = m.Vertices[k ^ 1];
    }
    m.ClosesReversed = true;
}

namespace {

template <typename Even> void facesBy(KaleidoModel& m, std::int32_t n, Even isEven) {
    m.FaceCount = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t e = 2 * i;
        const bool even = isEven(i);
        for (const auto& c : EvenFaceCorners) {
            const std::int32_t a = e + c[0];
            const std::int32_t b = e + (even ? c[1] : c[2]);
            const std::int32_t cc = e + (even ? c[2] : c[1]);
            m.Faces[m.FaceCount] = {a, b, cc, m.FaceCount};
            ++m.FaceCount;
        }
    }
}

} // namespace

void buildFaces(KaleidoModel& m, std::int32_t n) {
    facesBy(m, n, [](std::int32_t i) { return i % 2 == 0; });
}

void buildFacesOfOneHandedness(KaleidoModel& m, std::int32_t n, bool positive) {
    facesBy(m, n, [positive](std::int32_t) { return positive; });
}

void buildProbes(KaleidoModel& m) {
    for (std::int32_t j = 0; j < m.FaceCount; ++j) {
        const TPoint3D& p = m.Vertices[m.Faces[j].A];
        const TPoint3D& q = m.Vertices[m.Faces[j].B];
        const TPoint3D& r = m.Vertices[m.Faces[j].C];
        m.ProbeA[j] = {probeCoordinate(p.x, q.x, r.x), probeCoordinate(p.y, q.y, r.y),
                       probeCoordinate(p.z, q.z, r.z)};
        m.ProbeB[j] = {probeCoordinate(q.x, p.x, r.x), probeCoordinate(q.y, p.y, r.y),
                       probeCoordinate(q.z, p.z, r.z)};
        m.ProbeC[j] = {lastProbeCoordinate(p.x, q.x, r.x), lastProbeCoordinate(p.y, q.y, r.y),
                       lastProbeCoordinate(p.z, q.z, r.z)};
    }
}

std::int32_t usableTetrahedronCount(std::int32_t requested) {
    return std::clamp<std::int32_t>(requested, 0, MaxTetrahedra);
}

void kaleidober(KaleidoModel& model, std::int32_t count, std::int32_t edgeLength,
                std::int32_t turnDegrees) {
    const std::int32_t n = usableTetrahedronCount(count);
    model.EdgeLength = edgeLength;
    model.TurnAngle = degreesToRadians(turnDegrees);
    buildVertices(model, n);
    model.VertexCount = 2 * n;
    copyWrapAround(model);
    buildFaces(model, n);
    buildProbes(model);
}

} // namespace kaleido
