/*
 * Checks the printable rings from buildPrintRing against the hinge range that printHinges gives
 * for the same ring and clearance. One group of tests runs for each ring in a generated list and
 * looks at mesh soundness, the fit in the build volume and the gaps between links. The others take
 * a few chosen rings for refused requests, turned poses and hinges that must hold together. The
 * tests share no state: each builds its own rings and judges the link meshes with the mesh check
 * and distance helpers.
 */
#include "printring.h"

#include "meshcheck.h"
#include "meshdistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// One ring to test; count is the number of links expected in the built ring.
struct RingCase {
    RingModel ring;
    std::int32_t count;
};

// Nine rigid rings, 6 to 22 in steps of two, and sixteen Moebius rings, 7 to 22. Odd rigid counts
// are left out because buildPrintRing must refuse them, as RefusesWhatCannotBePrinted checks with
// 7.
std::vector<RingCase> everyPrintedRing() {
    std::vector<RingCase> cases;
    for (std::int32_t n = 6; n <= 22; n += 2) {
        cases.push_back({RingModel::Rigid, n});
    }
    for (std::int32_t n = 7; n <= 22; ++n) {
        cases.push_back({RingModel::Moebius, n});
    }
    return cases;
}

std::string name(const RingCase& c) {
    return std::string(c.ring == RingModel::Rigid ? "rigid " : "moebius ") +
           std::to_string(c.count);
}

// A refused ring is recorded as a failure and an empty one returned, since gtest's ASSERT macros
// cannot be used in a function that returns a value. Callers may thus get a ring without links.
// Without a turn the ring comes in its print pose.
PrintedRing made(const RingCase& c, double hingeMm, double clearance,
                 std::optional<std::int32_t> turn = std::nullopt) {
    const PrintOutcome outcome = buildPrintRing({c.ring, c.count, hingeMm, clearance, turn});
    EXPECT_TRUE(outcome.ring) << name(c) << " at " << hingeMm << " mm";
    return outcome.ring.value_or(PrintedRing{});
}

// Compares every pair of links, not just neighbours, because links across the ring may also come
// close: 231 pairs for 22 links. The boxes are built once per link. The result is cap when nothing
// is nearer, also for an empty ring, so cap has to lie above the clearance being tested.
double leastGap(const PrintedRing& ring, double cap) {
    std::vector<test::BoxedMesh> boxed;
    for (const Mesh& m : ring.links) {
        boxed.push_back(test::boxed(m));
    }
    double least = cap;
    for (std::size_t i = 0; i < boxed.size(); ++i) {
        for (std::size_t j = i + 1; j < boxed.size(); ++j) {
            least = std::min(least, test::meshDistance(boxed[i], boxed[j], cap));
        }
    }
    return least;
}

// Each ring a case of its own, so that they run side by side.
class EveryPrintedRing : public testing::TestWithParam<RingCase> {};

INSTANTIATE_TEST_SUITE_P(PrintRing, EveryPrintedRing, testing::ValuesIn(everyPrintedRing()),
                         [](const testing::TestParamInfo<RingCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // and each must be unique; kind and count together are, as in
                             // "rigid_8".
                             std::string text = name(info.param);
                             std::replace(text.begin(), text.end(), ' ', '_');
                             return text;
                         });

TEST_P(EveryPrintedRing, EveryLinkIsClosedManifoldAndWoundOutwards) {
    const RingCase& c = GetParam();
    SCOPED_TRACE(name(c));
    // Both ends of the clearance range with both ends of the hinge range make four builds per
    // ring. The hinge range is asked for anew because it is worked out for a given clearance.
    for (const double clearance : {MinClearanceMm, MaxClearanceMm}) {
        const PrintHinges hinges = printHinges(c.ring, c.count, clearance);
        for (const double hinge : {double(hinges.smallest), double(hinges.largest)}) {
            const PrintedRing ring = made(c, hinge, clearance);
            // Stops here on an empty ring from made(), which would otherwise pass the loop below
            // without a single check.
            ASSERT_EQ(ring.links.size(), static_cast<std::size_t>(c.count));
            for (const Mesh& link : ring.links) {
                EXPECT_EQ(test::meshProblem(link), "") << hinge << " mm, " << clearance;
                EXPECT_GT(signedVolume(link), 0.0);
            }
        }
    }
}

TEST_P(EveryPrintedRing, StandsOnTheBedInsideTheBuildVolume) {
    const RingCase& c = GetParam();
    SCOPED_TRACE(name(c));
    const PrintHinges hinges = printHinges(c.ring, c.count, DefaultClearanceMm);
    ASSERT_GT(hinges.smallest, 0);
    ASSERT_GE(hinges.largest, hinges.smallest);
    // The print pose first, then one turned to 123 degrees; both must have their lowest vertex at
    // height 0.
    for (const std::optional<std::int32_t> turn :
         {std::optional<std::int32_t>{}, std::optional<std::int32_t>{123}}) {
        const PrintedRing ring = made(c, hinges.largest, DefaultClearanceMm, turn);
        double lowest = 1e300;
        for (const Mesh& link : ring.links) {
            for (const Vec3 p : link.vertices) {
                lowest = std::min(lowest, p.z);
                // The print pose on the bed; another pose may be wider.
                ASSERT_TRUE(turn ||
                            (p.x >= 0 && p.y >= 0 && p.x <= PrintVolumeMm && p.y <= PrintVolumeMm));
            }
        }
        EXPECT_NEAR(lowest, 0.0, 1e-9);
    }
    const PrintedRing printed = made(c, hinges.largest, DefaultClearanceMm);
    EXPECT_LE(std::max({printed.size.x, printed.size.y, printed.size.z}), PrintVolumeMm);
    // One more millimetre no longer fits.
    const PrintOutcome larger =
        buildPrintRing({c.ring, c.count, hinges.largest + 1.0, DefaultClearanceMm, std::nullopt});
    // The refusal must also name the largest hinge that would have fitted, the same value
    // printHinges gives.
    EXPECT_EQ(larger.problem, PrintProblem::HingeTooLarge);
    EXPECT_EQ(larger.limitMm, hinges.largest);
}

TEST(PrintRing, RefusesWhatCannotBePrinted) {
    const RingCase eight{RingModel::Rigid, 8};
    // The limits are worked out at DefaultClearanceMm while the requests below spell out 0.3, so
    // the two must lead to the same smallest hinge.
    const PrintHinges hinges = printHinges(eight.ring, eight.count, DefaultClearanceMm);
    struct Case {
        const char* what;
        PrintRequest request;
        PrintProblem problem;
        double limit;
    };
    // Every ordered comparison with NaN is false, so a range check that only asks whether a value
    // is too small or too large would let it through.
    const double nan = std::nan("");
    // Each request lists ring, count, hinge, clearance and turn. Only the hinge problems carry a
    // limit; the others must report 0. An infinite hinge is expected as too small, not too large.
    const Case cases[] = {
        {"classic", {RingModel::Classic, 8, 60, 0.3, std::nullopt}, PrintProblem::NotRigid, 0},
        {"odd rigid", {RingModel::Rigid, 7, 60, 0.3, std::nullopt}, PrintProblem::NotRigid, 0},
        {"clearance 0",
         {RingModel::Rigid, 8, 60, 0.0, std::nullopt},
         PrintProblem::BadClearance,
         0},
        {"clearance NaN",
         {RingModel::Rigid, 8, 60, nan, std::nullopt},
         PrintProblem::BadClearance,
         0},
        {"clearance 0.81",
         {RingModel::Rigid, 8, 60, 0.81, std::nullopt},
         PrintProblem::BadClearance,
         0},
        {"hinge NaN",
         {RingModel::Rigid, 8, nan, 0.3, std::nullopt},
         PrintProblem::HingeTooSmall,
         double(hinges.smallest)},
        {"hinge 0",
         {RingModel::Rigid, 8, 0, 0.3, std::nullopt},
         PrintProblem::HingeTooSmall,
         double(hinges.smallest)},
        {"just too small",
         {RingModel::Rigid, 8, hinges.smallest - 1.0, 0.3, std::nullopt},
         PrintProblem::HingeTooSmall,
         double(hinges.smallest)},
        {"infinite",
         {RingModel::Rigid, 8, INFINITY, 0.3, std::nullopt},
         PrintProblem::HingeTooSmall,
         double(hinges.smallest)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintOutcome outcome = buildPrintRing(c.request);
        EXPECT_FALSE(outcome.ring);
        EXPECT_EQ(outcome.problem, c.problem);
        EXPECT_EQ(outcome.limitMm, c.limit);
    }
    // The limit itself is accepted, while a millimetre less is refused above.
    EXPECT_TRUE(
        buildPrintRing({RingModel::Rigid, 8, double(hinges.smallest), 0.3, std::nullopt}).ring);
}

TEST(PrintRing, ATurnMovesTheSameLinksRigidly) {
    for (const RingCase& c : {RingCase{RingModel::Rigid, 6}, RingCase{RingModel::Moebius, 9}}) {
        SCOPED_TRACE(name(c));
        const PrintedRing print = made(c, 50, DefaultClearanceMm);
        const PrintedRing turned = made(c, 50, DefaultClearanceMm, 77);
        ASSERT_EQ(print.links.size(), turned.links.size());
        for (std::size_t k = 0; k < print.links.size(); ++k) {
            const Mesh& a = print.links[k];
            const Mesh& b = turned.links[k];
            ASSERT_EQ(a.vertices.size(), b.vertices.size());
            // Equal triangle lists show that both poses number their vertices alike; without that
            // the distances below would compare unrelated points.
            ASSERT_EQ(a.triangles, b.triangles);
            // Distances between vertices are kept: the same solid, moved.
            for (std::size_t i = 0; i + 7 < a.vertices.size(); i += 7) {
                EXPECT_NEAR(length(a.vertices[i] - a.vertices[i + 7]),
                            length(b.vertices[i] - b.vertices[i + 7]), 1e-9);
            }
        }
    }
}

// Every count at a spread of whole degrees, each count at different ones
// so that together they cover the turn; bench/print3d_report runs every
// degree of every count.
TEST_P(EveryPrintedRing, LinksKeepTheClearanceOverTheTurn) {
    const RingCase& c = GetParam();
    SCOPED_TRACE(name(c));
    for (int i = 0; i < 3; ++i) {
        // Six links are tried at 233, 353 and 113 degrees, seven at 270, 30 and 150.
        const std::int32_t turn = (c.count * 37 + i * 120 + 11) % 360;
        for (const double clearance : {MinClearanceMm, DefaultClearanceMm, MaxClearanceMm}) {
            SCOPED_TRACE(turn);
            const PrintHinges hinges = printHinges(c.ring, c.count, clearance);
            const PrintedRing ring = made(c, hinges.smallest, clearance, turn);
            // The cap half a millimetre above the clearance spares the exact work on distant
            // triangles, yet lets a sound gap pass. The 1e-6 allows for rounding.
            EXPECT_GE(leastGap(ring, clearance + 0.5), clearance - 1e-6) << clearance;
        }
    }
    // The loop above used the smallest hinge in turned poses; this adds the largest one in the
    // print pose.
    const PrintedRing printed =
        made(c, printHinges(c.ring, c.count, DefaultClearanceMm).largest, DefaultClearanceMm);
    EXPECT_GE(leastGap(printed, 1.0), DefaultClearanceMm - 1e-6);
}

// The two links of every hinge hold each other: moved a millimetre any
// way, one runs into the other. Across the hinge the cones give way first,
// after the clearance times sqrt 2: up to 0.7 mm that is within 1 mm.
TEST(PrintRing, HingedLinksCannotComeApart) {
    // The 26 directions to the faces, edges and corners of a cube, each scaled to length one so
    // that it serves as a shift of one millimetre. The zero vector has no direction and is left
    // out.
    std::vector<Vec3> directions;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            for (int z = -1; z <= 1; ++z) {
                if (x != 0 || y != 0 || z != 0) {
                    directions.push_back(normalized(Vec3{double(x), double(y), double(z)}));
                }
            }
        }
    }
    for (const RingCase& c : {RingCase{RingModel::Rigid, 6}, RingCase{RingModel::Rigid, 14},
                              RingCase{RingModel::Moebius, 7}, RingCase{RingModel::Moebius, 22}}) {
        // 0.7 times 1.414 is 0.99, just inside the one-millimetre shift; a clearance of 0.8 would
        // need 1.13.
        for (const double clearance : {DefaultClearanceMm, 0.7}) {
            SCOPED_TRACE(name(c));
            SCOPED_TRACE(clearance);
            const PrintHinges hinges = printHinges(c.ring, c.count, clearance);
            const PrintedRing ring = made(c, hinges.smallest, clearance, 40);
            for (std::size_t k = 0; k < ring.links.size(); ++k) {
                // The ring closes, so link 0 is paired with the last one. The size is added first
                // because the index is unsigned and 0 - 1 would wrap round: for six links, (0 + 6
                // - 1) % 6 is 5.
                const std::size_t before = (k + ring.links.size() - 1) % ring.links.size();
                const test::BoxedMesh still = test::boxed(ring.links[before]);
                for (const Vec3 d : directions) {
                    Motion shift;
                    shift.shift = d;
                    const test::BoxedMesh moved1 = test::boxed(moved(ring.links[k], shift));
                    // Exactly 0.0 can be asked for because triangleDistance returns that constant
                    // as soon as an edge crosses a triangle.
                    EXPECT_EQ(test::meshDistance(still, moved1, 1.0), 0.0)
                        << "link " << k << " moved by " << d.x << " " << d.y << " " << d.z;
                }
            }
        }
    }
}

} // namespace
} // namespace kaleido
