// The crew calls every part of a run once, whoever takes it, and a run
// returns only when all its parts are done.
#include "fillcrew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace kaleido {
namespace {

TEST(FillCrew, EveryPartOfEveryRunIsDoneOnceBeforeTheRunReturns) {
    struct Case {
        int helpers;
        std::int64_t parts;
    };
    const std::vector<Case> cases{{0, 0}, {0, 5}, {1, 1}, {1, 2}, {3, 3}, {3, 1000}, {7, 64}};
    for (const Case& c : cases) {
        FillCrew crew(c.helpers);
        EXPECT_EQ(crew.size(), c.helpers + 1);
        // Many short runs back to back, some after a call to stand by, so
        // that helpers arrive late, early and in the middle of runs.
        for (int round = 0; round < 300; ++round) {
            if (round % 7 == 0) {
                crew.standBy();
            }
            std::vector<std::atomic<int>> done(static_cast<std::size_t>(c.parts));
            crew.run(c.parts,
                     [&](std::int64_t part) { done[static_cast<std::size_t>(part)].fetch_add(1); });
            for (std::int64_t part = 0; part < c.parts; ++part) {
                ASSERT_EQ(done[static_cast<std::size_t>(part)].load(), 1)
                    << c.helpers << " helpers, " << c.parts << " parts, round " << round
                    << ", part " << part;
            }
        }
    }
}

} // namespace
} // namespace kaleido
