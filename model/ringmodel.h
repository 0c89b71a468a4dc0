#pragma once
// The one place where a ring model is chosen: every caller that needs a ring
// names its model and calls buildRing. A new model is one more enumerator
// here and one more case in ringmodel.cpp.

#include "kaleidomodel.h"

#include <cstdint>
#include <string_view>

namespace kaleido {

enum class RingModel {
    Classic, // the window's design: kaleidober, tetrahedra that change shape
    Rigid,   // rigid, congruent tetrahedra: buildRigidRing
    Moebius, // the Moebius ring of 7 to 22 links at the critical twist: buildMoebiusRing
};

// The model's name in the files and on the command line ("rigid" for
// --rigid); empty for the classic ring, which the files leave unnamed.
std::string_view ringName(RingModel ring);

// Whether the model builds a ring of this many tetrahedra. The classic ring
// takes any count (it clamps it); the others have their own sets.
bool ringSupports(RingModel ring, std::int32_t count);

// How many tetrahedra the model builds for a requested count: the classic
// ring clamps it into what the arrays hold, the others build it or none.
std::int32_t ringTetrahedra(RingModel ring, std::int32_t count);

// Builds the chosen ring into the model. False for a count the model does
// not build, with VertexCount and FaceCount set to 0.
bool buildRing(KaleidoModel& model, RingModel ring, std::int32_t count, std::int32_t edgeLength,
               std::int32_t turnDegrees);

} // namespace kaleido
