// The one door to the ring models and their table: each model's counts,
// names and builds as its own functions give them, and each row's facts
// as its model has them.
#include "ringmodel.h"

#include "moebiusring.h"
#include "rigidring.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {
namespace {

TEST(RingModel, EachModelHasItsNameCountsAndBuild) {
    struct Case {
        RingModel ring;
        std::string_view name;
        std::int32_t count;
        std::int32_t built; // tetrahedra; 0 for none
    };
    constexpr auto IntMax = std::numeric_limits<std::int32_t>::max();
    const std::vector<Case> cases{
        {RingModel::Classic, "", 7, 7},        {RingModel::Classic, "", IntMax, 22},
        {RingModel::Rigid, "rigid", 8, 8},     {RingModel::Rigid, "rigid", 7, 0},
        {RingModel::Moebius, "moebius", 7, 7}, {RingModel::Moebius, "moebius", 22, 22},
        {RingModel::Moebius, "moebius", 6, 0}, {RingModel::Moebius, "moebius", 23, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.count);
        EXPECT_EQ(ringName(c.ring), c.name);
        EXPECT_EQ(ringTetrahedra(c.ring, c.count), c.built);
        EXPECT_EQ(ringSupports(c.ring, c.count), c.ring == RingModel::Classic || c.built > 0);
        KaleidoModel m;
        EXPECT_EQ(buildRing(m, {c.ring, c.count, 120, 40}), c.built > 0);
        EXPECT_EQ(m.FaceCount, 4 * c.built);
        if (c.built == 0) {
            continue;
        }
        KaleidoModel own;
        if (c.ring == RingModel::Classic) {
            kaleidober(own, c.count, 120, 40);
        } else if (c.ring == RingModel::Rigid) {
            buildRigidRing(own, c.count, 120, 40);
        } else {
            buildMoebiusRing(own, c.count, 120, 40);
        }
        EXPECT_EQ(m.Vertices, own.Vertices);
        EXPECT_EQ(m.Faces, own.Faces);
        EXPECT_EQ(m.ClosesReversed, c.ring == RingModel::Moebius);
    }
}

// The field offers exactly the counts the model builds: every step from its
// minimum to its maximum has a ring, and one step beyond either end has
// none. The classic ring's field is the one of its design.
TEST(RingModel, TheCountFieldStepsThroughTheCountsTheModelBuilds) {
    const RingCountField classic = ringCountField(RingModel::Classic);
    EXPECT_EQ(classic.minimum, 6);
    EXPECT_EQ(classic.maximum, 20);
    EXPECT_EQ(classic.step, 2);
    for (const RingModel ring : {RingModel::Rigid, RingModel::Moebius}) {
        SCOPED_TRACE(ringName(ring));
        const RingCountField field = ringCountField(ring);
        ASSERT_GT(field.step, 0);
        EXPECT_EQ((field.maximum - field.minimum) % field.step, 0);
        for (std::int32_t n = field.minimum; n <= field.maximum; n += field.step) {
            EXPECT_TRUE(ringSupports(ring, n)) << n;
        }
        EXPECT_FALSE(ringSupports(ring, field.minimum - field.step));
        EXPECT_FALSE(ringSupports(ring, field.maximum + field.step));
        // "gerade Tetraederzahlen" only where an odd count has no ring.
        EXPECT_EQ(field.evenOnly, !ringSupports(ring, field.minimum + 1));
    }
}

// The table's counts are the model's: every count the row names builds a
// ring, every other none, and the words say the same numbers. Its rows
// are found by their option, and the rings whose links bend fold as the
// paper's ring.
TEST(RingTable, EachRowSaysWhatItsModelBuilds) {
    for (const RingFacts& row : ringTable()) {
        SCOPED_TRACE(std::string(row.option));
        EXPECT_EQ(&ringFacts(row.kind), &row);
        EXPECT_EQ(ringNamed(row.option), &row);
        for (std::int32_t n = -2; n <= MaxTetrahedra + 2; ++n) {
            const bool named = n >= row.counts.fewest && n <= row.counts.most &&
                               (n - row.counts.fewest) % row.counts.step == 0;
            KaleidoModel m;
            EXPECT_EQ(buildRing(m, {row.kind, n, 120, 0}), row.counts.clamps || named) << n;
            if (named) {
                EXPECT_EQ(m.ClosesReversed, row.closesReversed) << n;
            }
        }
        if (!row.counts.clamps) {
            const std::string words = countWords(row.counts);
            EXPECT_NE(words.find(std::to_string(row.counts.fewest)), std::string::npos) << words;
            EXPECT_NE(words.find(std::to_string(row.counts.most)), std::string::npos) << words;
            EXPECT_EQ(words.find("even") != std::string::npos, row.counts.step == 2) << words;
        }
        EXPECT_EQ(foldedRing(row.kind), row.rigidLinks ? row.kind : PaperRing);
        EXPECT_TRUE(ringFacts(foldedRing(row.kind)).rigidLinks);
    }
    EXPECT_EQ(ringNamed("twisted"), nullptr);
    EXPECT_EQ(ringTable().front().kind, DefaultRing);
}

} // namespace
} // namespace kaleido
