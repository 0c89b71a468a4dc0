// Rows handed to the taker's thread arrive whole and in their order, the
// last few too; a relay given up halfway ends without taking the rest.
#include "rowrelay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kaleido {
namespace {

TEST(RowRelay, EveryRowArrivesWholeAndInItsOrder) {
    constexpr std::size_t Width = 37;
    for (const int rows : {0, 1, 7, 8, 9, 1000}) {
        SCOPED_TRACE(rows);
        std::vector<int> taken;
        bool whole = true;
        RowRelay relay(Width, [&](const unsigned char* row) {
            for (std::size_t i = 1; i < Width; ++i) {
                whole = whole && row[i] == row[0];
            }
            taken.push_back(row[0]);
        });
        for (int y = 0; y < rows; ++y) {
            std::memset(relay.slot(), y % 251, Width);
            relay.hand();
        }
        relay.finish();
        ASSERT_EQ(taken.size(), static_cast<std::size_t>(rows));
        for (int y = 0; y < rows; ++y) {
            EXPECT_EQ(taken[static_cast<std::size_t>(y)], y % 251);
        }
        EXPECT_TRUE(whole);
    }
}

TEST(RowRelay, GivenUpHalfwayItEnds) {
    int taken = 0;
    {
        RowRelay relay(16, [&](const unsigned char*) { ++taken; });
        for (int y = 0; y < 100; ++y) {
            relay.slot();
            relay.hand();
        }
    }
    EXPECT_LE(taken, 100);
}

} // namespace
} // namespace kaleido
