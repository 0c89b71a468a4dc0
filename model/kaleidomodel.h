#pragma once
// The kaleidocycle in model space: a closed ring of n tetrahedra around the
// z axis, hinge edge i running from Vertices[2i] to Vertices[2i+1], and
// tetrahedron i spanned by hinge edges i and i + 1 (vertices 2i..2i+3, the
// last one reaching into the wrap-around copies after the vertices in use). The arrays have a fixed
// capacity so that a build, which runs on every redraw, allocates nothing.

#include <array>
#include <cstdint>

namespace kaleido {

struct TPoint3D {
    double x;
    double y;
    double z;
    friend bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

// One triangle; (B - A) x (C - A) points out of its tetrahedron.
struct TFace {
    std::int32_t A;
    std::int32_t B;
    std::int32_t C;
    std::int32_t Id;
    friend bool operator==(const TFace&, const TFace&) = default;
};

inline constexpr int ModelCapacity = 91;
// The largest tetrahedron count whose faces fit the arrays (22 * 4 = 88).
inline constexpr std::int32_t MaxTetrahedra = 22;
// Hinge midpoints lie on this circle about the z axis, in the plane z = 0.
inline constexpr double RingRadius = 200.0;

struct KaleidoModel {
    std::array<TPoint3D, ModelCapacity> Vertices{};
    std::array<TPoint3D, ModelCapacity> ProbeA{};
    std::array<TPoint3D, ModelCapacity> ProbeB{};
    std::array<TPoint3D, ModelCapacity> ProbeC{};
    std::array<TFace, ModelCapacity> Faces{};
    std::int32_t VertexCount = 0; // 2n, the wrap-around copies not counted
    std::int32_t FaceCount = 0;   // 4n
    double TurnAngle = 0.0;       // radians
    std::int32_t EdgeLength = 0;  // L; a hinge edge is 2L long
    // The ring closes with its hinges reversed (the Moebius ring): the
    // wrap-around copy VertexCount + i holds vertex i xor 1, not vertex i.
    bool ClosesReversed = false;
};

// The count the arrays can hold: counts outside 0..22 are clamped into it.
std::int32_t usableTetrahedronCount(std::int32_t requested);

// Builds the model from the tetrahedron count, the edge length and the
// turning angle in whole degrees. Any 32-bit values are accepted; the count
// goes through usableTetrahedronCount first. Entries above those in use keep
// what they held.
void kaleidober(KaleidoModel& model, std::int32_t count, std::int32_t edgeLength,
                std::int32_t turnDegrees);

} // namespace kaleido
