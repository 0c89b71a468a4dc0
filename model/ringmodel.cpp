/*
 * Keeps what distinguishes the rings in one constant table, a row per RingModel, and answers
 * questions about a ring from its row. ringFacts finds a row by kind and ringNamed by option text;
 * the count functions read the row's ranges, and buildRing calls the row's build function. A new
 * kind needs a row in key order, which is checked at compile time.
 */
#include "ringmodel.h"

#include "keyedrows.h"
#include "moebiusring.h"
#include "rigidring.h"

#include <array>
#include <numbers>

namespace kaleido {
namespace {

// Gives kaleidober the signature the table's build pointers need. It reports success for every
// count, which matches the clamps flag in the classic row.
bool buildClassic(KaleidoModel& model, std::int32_t count, std::int32_t edgeLength,
                  std::int32_t turnDegrees) {
    kaleidober(model, count, edgeLength, turnDegrees);
    return true;
}

double moebiusTwistDegrees(std::int32_t count) {
    return moebiusRingTwist(count) * 180.0 / std::numbers::pi;
}

// alpha_n in degrees and k_n: what sets a count's Moebius ring apart.
constexpr std::array<RingNumber, 2> MoebiusNumbers{{
    {"twistDegrees", moebiusTwistDegrees},
    {"modulus", moebiusRingModulus},
}};

// counts says what a model can build, field what the window offers. They differ only for the
// classic ring, whose field runs from 6 to 20 in steps of 2 while its model clamps instead of
// refusing.
constexpr std::array<RingFacts, 3> Table{{
    {.kind = RingModel::Classic,
     .option = "classic",
     .fileName = "",
     .title = "classic",
     .options = "",
     .help = "the window's design, whose tetrahedra change shape as it turns (the default)",
     .menuText = "Verformbare Tetraeder",
     .actionName = "ClassicAction",
     .missingText = "",
     .counts = {0, MaxTetrahedra, 1, true},
     .field = {6, 20, 2, false},
     .rigidLinks = false,
     .closesReversed = false,
     .numbers = {},
     .build = buildClassic},
    {.kind = RingModel::Rigid,
     .option = "rigid",
     .fileName = "rigid",
     .title = "rigid",
     .options = " --rigid",
     .help = "as --rigid",
     .menuText = "Starre Tetraeder",
     .actionName = "RigidAction",
     .missingText = "Starre Tetraeder gibt es für gerade Tetraederzahlen von %1 bis %2.",
     .counts = {FewestRigidTetrahedra, MaxTetrahedra, 2, false},
     .field = {FewestRigidTetrahedra, MaxTetrahedra, 2, false},
     .rigidLinks = true,
     .closesReversed = false,
     .numbers = {},
     .build = buildRigidRing},
    {.kind = RingModel::Moebius,
     .option = "moebius",
     .fileName = "moebius",
     .title = "Moebius",
     .options = " --ring moebius",
     .help = "n identical links all twisted by the same critical angle, which turn the ring "
             "inside out in one motion, {counts}",
     .menuText = "Möbius-Ring",
     .actionName = "MoebiusAction",
     .missingText = "Möbius-Ringe gibt es für Tetraederzahlen von %1 bis %2.",
     .counts = {FewestMoebiusLinks, MaxTetrahedra, 1, false},
     .field = {FewestMoebiusLinks, MaxTetrahedra, 1, false},
     .rigidLinks = true,
     .closesReversed = true,
     .numbers = MoebiusNumbers,
     .build = buildMoebiusRing},
}};

// A kind finds its row at once.
static_assert(rowsInKeyOrder(Table, &RingFacts::kind));

} // namespace

std::span<const RingFacts> ringTable() {
    return Table;
}

const RingFacts& ringFacts(RingModel ring) {
    return rowOf(Table, ring);
}

// Compares the whole option text, case included. The pointer refers to the static table, so it
// stays valid and must not be freed; an unknown name gives null.
const RingFacts* ringNamed(std::string_view option) {
    for (const RingFacts& facts : Table) {
        if (facts.option == option) {
            return &facts;
        }
    }
    return nullptr;
}

std::string_view ringName(RingModel ring) {
    return ringFacts(ring).fileName;
}

RingCountField ringCountField(RingModel ring) {
    const RingCounts& f = ringFacts(ring).field;
    // Counts are all even only if both start and step are even: 6 with step 2 qualifies, 7 with
    // step 1 does not.
    return {f.fewest, f.most, f.step, f.step % 2 == 0 && f.fewest % 2 == 0};
}

std::string countWords(const RingCounts& counts) {
    return std::string(counts.step == 2 ? "an even count" : "a count") + " from " +
           std::to_string(counts.fewest) + " to " + std::to_string(counts.most);
}

// A ring whose links change shape cannot stand for itself here and is replaced by PaperRing.
RingModel foldedRing(RingModel ring) {
    return ringFacts(ring).rigidLinks ? ring : PaperRing;
}

bool ringSupports(RingModel ring, std::int32_t count) {
    const RingCounts& c = ringFacts(ring).counts;
    // A clamping ring accepts any count, even a negative one. Otherwise the range is tested before
    // the step: for the rigid ring 9 lies in range, but (9 - 6) % 2 = 1 rejects it.
    return c.clamps || (count >= c.fewest && count <= c.most && (count - c.fewest) % c.step == 0);
}

// The count a ring would really have: adjusted for a clamping ring, otherwise unchanged, or 0 when
// the ring does not exist.
std::int32_t ringTetrahedra(RingModel ring, std::int32_t count) {
    if (ringFacts(ring).counts.clamps) {
        return usableTetrahedronCount(count);
    }
    return ringSupports(ring, count) ? count : 0;
}

// Passes on the builder's result, so false means that the rigid or Moebius ring has no such count.
bool buildRing(KaleidoModel& model, const RingSpec& ring) {
    return ringFacts(ring.kind).build(model, ring.count, ring.edge, ring.turn);
}

} // namespace kaleido
