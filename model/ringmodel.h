#pragma once
// The ring table: one row of facts per ring kind, and the one door through
// which a ring is built. The command line, the text formats, the net and the
// window read these rows instead of asking which kind a ring is; a new kind
// is its model in this folder and one more row in ringmodel.cpp.

#include "kaleidomodel.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kaleido {

enum class RingModel {
    Classic, // the window's design: kaleidober, tetrahedra that change shape
    Rigid,   // rigid, congruent tetrahedra: buildRigidRing
    Moebius, // the Moebius ring of 7 to 22 links at the critical twist: buildMoebiusRing
};

// The ring a picture shows when nothing else is chosen.
inline constexpr RingModel DefaultRing = RingModel::Classic;
// The ring a paper net is folded of when none is named, and the one that
// stands in for a ring whose links bend (foldedRing).
inline constexpr RingModel PaperRing = RingModel::Rigid;

// One ring: its kind and what it is built from.
struct RingSpec {
    RingModel kind = DefaultRing;
    std::int32_t count = 0;
    std::int32_t edge = 0;
    std::int32_t turn = 0; // whole degrees
};

// The counts a kind builds: from `fewest` to `most` in steps of `step`;
// a kind that `clamps` takes any count and builds the nearest in range.
struct RingCounts {
    std::int32_t fewest = 0;
    std::int32_t most = 0;
    std::int32_t step = 1;
    bool clamps = false;
};

// A number a ring's JSON adds to the settings, for its count.
struct RingNumber {
    std::string_view key;
    double (*value)(std::int32_t count);
};

struct RingFacts {
    RingModel kind;
    std::string_view option;   // --ring's value
    std::string_view fileName; // in the files; empty where they leave it unnamed
    std::string_view title;    // in the command line's messages ("a rigid ring ...")
    std::string_view options;  // the exporter's options that choose it, after a space
    // Its part of --ring's help; "{counts}" stands for countWords.
    std::string_view help;
    // The window's words, German (it translates them): its menu entry, that
    // entry's object name, and what the surface says at a count the ring
    // does not have (%1 and %2 its fewest and most).
    const char* menuText;
    const char* actionName;
    const char* missingText;
    RingCounts counts;
    // The window's count field: the counts the model builds, or for the
    // classic ring the field of its design.
    RingCounts field;
    // Its links keep their shape: it folds into a paper net, and it can be
    // printed in 3D.
    bool rigidLinks;
    bool closesReversed; // the last link meets the first hinge reversed
    std::span<const RingNumber> numbers;
    bool (*build)(KaleidoModel& model, std::int32_t count, std::int32_t edgeLength,
                  std::int32_t turnDegrees);
};

// Every kind, in the order the command line and the menu list them.
std::span<const RingFacts> ringTable();
const RingFacts& ringFacts(RingModel ring);
// The row whose option is `option`; null when none is.
const RingFacts* ringNamed(std::string_view option);

// The model's name in the files and on the command line; empty for the
// classic ring, which the files leave unnamed.
std::string_view ringName(RingModel ring);

// The window's "Tetraederzahl" field for a ring: the counts it steps
// through and clamps to, and whether the ring's line for a count without a
// ring says "even".
struct RingCountField {
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t step;
    bool evenOnly; // the ring has no odd counts
};
RingCountField ringCountField(RingModel ring);

// "an even count from 6 to 22", "a count from 7 to 22".
std::string countWords(const RingCounts& counts);

// The ring folded into a paper net for a ring of this kind: itself where it
// folds, else the rigid ring, which stands in for one whose links bend.
RingModel foldedRing(RingModel ring);

// Whether the model builds a ring of this many tetrahedra. The classic ring
// takes any count (it clamps it); the others have their own sets.
bool ringSupports(RingModel ring, std::int32_t count);

// How many tetrahedra the model builds for a requested count: the classic
// ring clamps it into what the arrays hold, the others build it or none.
std::int32_t ringTetrahedra(RingModel ring, std::int32_t count);

// Builds the chosen ring into the model. False for a count the model does
// not build, with VertexCount and FaceCount set to 0.
bool buildRing(KaleidoModel& model, const RingSpec& ring);

} // namespace kaleido
