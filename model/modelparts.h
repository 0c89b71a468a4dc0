#pragma once
// What every ring model fills the same way once its vertices are in place:
// the wrap-around copies, the face table and the probe points. Shared so
// that the drawing pass sees one layout whichever model built the ring.

#include "extended.h"
#include "kaleidomodel.h"
#include "vector3.h"

#include <cstdint>
#include <optional>

namespace kaleido {

// Hinge edge 0 sits this far from the x axis towards the y axis.
// Exactly pi / 32 (0.0981747704246810387035...). The 20-digit decimal
// 0.09817477042468103870 would read as the extended value one below it.
inline constexpr Extended PhaseOffset = ExtendedPi / 32;

// Copies vertices 0..8 after the VertexCount in use; ClosesReversed false.
void copyWrapAround(KaleidoModel& m);

// As copyWrapAround for a ring that closes with its hinges reversed: copy
// 2n + i holds vertex i with the two ends of its hinge swapped (i xor 1);
// ClosesReversed true.
void copyWrapAroundReversed(KaleidoModel& m);

// Faces 4i..4i+3 of n tetrahedra whose handedness alternates, even ones
// having a positive triple product (V1 - V0) . ((V2 - V0) x (V3 - V0)).
void buildFaces(KaleidoModel& m, std::int32_t n);

// Faces of n tetrahedra of one handedness: that of the even ones above
// where `positive`, the other otherwise.
void buildFacesOfOneHandedness(KaleidoModel& m, std::int32_t n, bool positive);

// The three probe points of every face in use.
void buildProbes(KaleidoModel& m);

// A ring whose poses are computed once, a row of 2n vertices for L = 1 at
// every whole degree, and how it closes and winds its faces.
inline constexpr std::int32_t PosesPerTurn = 360;
struct PosedRing {
    const ExtendedPoint* poses; // PosesPerTurn rows
    std::int32_t n;
    bool closesReversed;               // copyWrapAroundReversed, else copyWrapAround
    std::optional<bool> oneHandedness; // buildFacesOfOneHandedness, else buildFaces
};

// The model of `ring` in the pose of `turnDegrees` mod 360 scaled by
// |edgeLength| (a negative edge length builds the same ring as its absolute
// value), with EdgeLength and TurnAngle as given: vertices, wrap-around
// copies, faces and probes. It allocates nothing.
void buildFromPoses(KaleidoModel& model, const PosedRing& ring, std::int32_t edgeLength,
                    std::int32_t turnDegrees);

// What a model builds for a count it does not have: no vertices, no faces.
bool buildNoRing(KaleidoModel& model);

} // namespace kaleido
