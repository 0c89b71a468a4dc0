// How large a hinge the paper takes, and how many pages a net needs.
#include "papernet.h"
#include "rigidring.h"
#include "rigidringfixture.h"

#include <gtest/gtest.h>

#include <set>

namespace kaleido {
namespace {

// Pins the maximum from both sides: the returned hinge lays out on one page, and one millimetre
// more either spills onto a second page or has no layout at all.
TEST(PaperNet, LargestHingeIsTheLargestOnOnePage) {
    for (int count : {6, 8, 12, 20, 22}) {
        for (Paper paper : {PaperA4, PaperLetter}) {
            const KaleidoModel model = rigidRingOf(count);
            const int hinge = largestHingeMm(model, paper);
            // Asserted, so that a hinge under the minimum ends the test before the next line
            // dereferences a layout.
            ASSERT_GE(hinge, MinOnePageHingeMm) << count;
            EXPECT_EQ(layoutPaperNet(model, paper, hinge)->pages, 1) << count;
            const auto bigger = layoutPaperNet(model, paper, hinge + 1);
            EXPECT_TRUE(!bigger || bigger->pages > 1) << count;
        }
    }
}

TEST(PaperNet, LargestFittingHingeKeepsToItsPages) {
    const KaleidoModel model = rigidRingOf(20);
    const NetReserve reserve{60.0, 8.0};
    const int onePage = largestFittingHingeMm(model, PaperA4, 1, reserve);
    // A page limit of 0 means no limit, so only a layout that fails altogether bounds this hinge,
    // as the checks at anyPages and anyPages + 1 show.
    const int anyPages = largestFittingHingeMm(model, PaperA4, 0, reserve);
    ASSERT_GT(onePage, 0);
    EXPECT_GT(anyPages, onePage);
    EXPECT_EQ(layoutPaperNet(model, PaperA4, onePage, reserve)->pages, 1);
    const auto twoPages = layoutPaperNet(model, PaperA4, onePage + 1, reserve);
    // The empty result is tested first, since it has no page count to read.
    EXPECT_TRUE(!twoPages || twoPages->pages > 1);
    EXPECT_TRUE(layoutPaperNet(model, PaperA4, anyPages, reserve));
    EXPECT_FALSE(layoutPaperNet(model, PaperA4, anyPages + 1, reserve));
    // The guide's room costs the one-page net some of its size.
    EXPECT_LE(onePage, largestFittingHingeMm(model, PaperA4, 1));
}

TEST(PaperNet, SmallRingsFitOneA4Page) {
    for (int count : {6, 8}) {
        const KaleidoModel model = rigidRingOf(count);
        const auto net = layoutPaperNet(model, PaperA4, largestHingeMm(model, PaperA4));
        ASSERT_TRUE(net);
        EXPECT_EQ(net->pages, 1);
    }
}

TEST(PaperNet, LargeRingSpansPages) {
    const KaleidoModel model = rigidRingOf(20);
    const auto net = layoutPaperNet(model, PaperA4, 60);
    ASSERT_TRUE(net);
    EXPECT_GT(net->pages, 1);
    std::set<int> pages;
    for (const NetTriangle& t : net->triangles) {
        pages.insert(t.page);
    }
    // The set keeps distinct page numbers, so equal counts mean that no counted page is left
    // without a triangle.
    EXPECT_EQ(pages.size(), static_cast<std::size_t>(net->pages));
}

TEST(PaperNet, NothingFitsWhenTheHingeOutgrowsThePage) {
    const KaleidoModel model = rigidRingOf(8);
    // Three separate ways to get no layout: a hinge too large, a hinge of zero, and a
    // default-constructed model.
    EXPECT_FALSE(layoutPaperNet(model, PaperA4, 200));
    EXPECT_FALSE(layoutPaperNet(model, PaperA4, 0));
    EXPECT_FALSE(layoutPaperNet(KaleidoModel{}, PaperA4, 30));
}

} // namespace
} // namespace kaleido
