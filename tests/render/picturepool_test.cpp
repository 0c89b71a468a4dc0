#include "drawingpass.h"
#include "framepainter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <set>
#include <vector>

namespace kaleido {
namespace {

struct Shot {
    std::int32_t turn;
    std::int32_t width;
    std::int32_t height;
};

Frame frameAt(const Shot& shot) {
    KaleidoModel m;
    kaleidober(m, 12, 120, shot.turn);
    Frame f;
    Paintwmf(m, {60, 1.0, shot.width, shot.height}, f);
    return f;
}

// Sizes change, shrink to nothing and come back, as when the window is resized.
const std::vector<Shot> Shots{
    {0, 793, 669}, {1, 793, 669}, {2, 793, 669}, {3, 400, 300}, {4, 400, 300},
    {5, 0, 300},   {6, 400, 300}, {7, 793, 669}, {8, 793, 669}, {9, 793, 669},
};

TEST(PicturePool, EveryPictureIsTheFreshOneEvenWhenEarlierOnesAreStillHeld) {
    PicturePool pool;
    std::vector<QImage> held;
    for (const Shot& shot : Shots) {
        SCOPED_TRACE(testing::Message()
                     << "turn " << shot.turn << ", " << shot.width << "x" << shot.height);
        const Frame f = frameAt(shot);
        held.push_back(pool.paint(f));
        EXPECT_EQ(held.back(), paintFrame(f));
    }
    // Nothing held was painted over by a later picture.
    for (std::size_t i = 0; i < Shots.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "turn " << Shots[i].turn);
        EXPECT_EQ(held[i], paintFrame(frameAt(Shots[i])));
    }
}

TEST(PicturePool, WithOnlyTheShownPictureHeldTwoImagesServeARunOfOneSize) {
    PicturePool pool;
    QImage shown;
    std::set<const uchar*> buffers;
    for (std::int32_t turn = 0; turn < 20; ++turn) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        const Frame f = frameAt({turn, 793, 669});
        shown = pool.paint(f);
        EXPECT_EQ(shown, paintFrame(f));
        buffers.insert(shown.constBits());
    }
    EXPECT_LE(buffers.size(), 2u);
}

} // namespace
} // namespace kaleido
