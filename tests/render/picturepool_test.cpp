/*
 * Paints runs of frames through one PicturePool and holds each result against paintFrame of the
 * same frame, which starts from nothing. Helpers build a ring model, let Paintwmf turn it into a
 * Frame and, for some tests, map one striped picture onto its faces. The pool lives across a whole
 * run, so the order of the frames is part of each test: what an earlier picture left behind may
 * show in a later one. A separate test checks that inkRect bounds the pixels that paintFrame
 * marks.
 */
#include "drawingpass.h"
#include "faceplacement.h"
#include "framepainter.h"
#include "ringmodel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// Each entry of the table below has its own turn, so a stale picture of the same size can be told
// from the one asked for.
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
        // The copy keeps a reference to the picture's pixels, so every earlier picture is still in
        // use while the next is painted.
        held.push_back(pool.paint(f));
        EXPECT_EQ(held.back(), paintFrame(f));
    }
    // Nothing held was painted over by a later picture.
    for (std::size_t i = 0; i < Shots.size(); ++i) {
        // The frame is built again from its shot because the first comparison ran before the later
        // pictures were painted.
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
        // The old picture is let go only when the new one is assigned, after paint has returned.
        // One image is thus in use during each call, and a second is needed to paint into.
        shown = pool.paint(f);
        EXPECT_EQ(shown, paintFrame(f));
        // constBits leaves shared pixels where they are; bits could copy them first and give a new
        // address each turn.
        buffers.insert(shown.constBits());
    }
    EXPECT_LE(buffers.size(), 2u);
}

// A smaller scale draws a larger ring: the tables use 0.2 for a large one and 4.0 for a small one.
struct View {
    std::string name;
    RingModel ring;
    std::int32_t count;
    std::int32_t turn;
    std::int32_t elevation;
    double scale;
    std::int32_t width;
    std::int32_t height;
};

// Small rings, rings cut by the surface's rim, and rings zoomed so far that
// the guard band clips them; each with a picture on its faces.
const std::vector<View> Views{
    {"plain twelve", RingModel::Classic, 12, 0, 60, 1.0, 793, 669},
    {"plain six, small, from above", RingModel::Classic, 6, 37, 90, 3.0, 400, 300},
    {"plain twelve past the rim", RingModel::Classic, 12, 200, 30, 0.25, 300, 200},
    {"plain eight, far past any screen", RingModel::Classic, 8, 10, 0, 1e-5, 120, 90},
    {"rigid eight", RingModel::Rigid, 8, 75, 60, 0.8, 500, 400},
    {"moebius", RingModel::Moebius, 7, 300, 20, 1.0, 640, 480},
    {"on a sliver of a surface", RingModel::Classic, 12, 5, 60, 1.0, 3, 700},
    // Faces seen nearly edge-on, as slivers with the sharpest corners.
    {"plain ten, edge-on", RingModel::Classic, 10, 33, 0, 1.0, 640, 300},
    {"rigid six, edge-on, small", RingModel::Rigid, 6, 12, 1, 2.5, 300, 200},
};

// Red wraps past 255: x = 36 gives 252, x = 37 gives 3. Blue stays at 40, so no texel is white and
// a picture's pixels can't be mistaken for bare background.
QImage stripes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(x * 7 & 0xFF, y * 3 & 0xFF, 40));
        }
    }
    return image;
}

struct PicturedFrame {
    Frame frame;
    FacePictures faces;
};

// Ring, count and elevation must be the same for the model and the mapping, or the pictures would
// belong to other faces than those drawn. EXPECT is used since ASSERT can't return from a function
// that yields a value.
PicturedFrame picturedFrameAt(const View& v) {
    KaleidoModel m;
    EXPECT_TRUE(buildRing(m, {v.ring, v.count, 120, v.turn}));
    PicturedFrame made;
    Paintwmf(m, {v.elevation, v.scale, v.width, v.height}, made.frame);
    const std::vector<PictureFrame> frames{{64, 48, 0}};
    made.faces = mapFacePictures({v.ring, v.count, 120}, v.elevation, frames);
    return made;
}

// Only containment is tested; a rectangle larger than needed passes too.
TEST(InkRect, HoldsEveryPixelThePainterMarks) {
    const std::vector<std::vector<QImage>> pictures{{stripes(64, 48)}};
    const QRgb white = qRgb(255, 255, 255);
    for (const View& v : Views) {
        SCOPED_TRACE(v.name);
        const PicturedFrame pictured = picturedFrameAt(v);
        ASSERT_GT(pictured.frame.drawnCount, 0);
        const QRect inked = inkRect(pictured.frame);
        // inkRect sees the frame but not the pictures, so its one rectangle has to hold for plain
        // and pictured faces alike.
        for (const FaceImages& images : {FaceImages{}, FaceImages{pictures, &pictured.faces}}) {
            const QImage painted = paintFrame(pictured.frame, images);
            int marked = 0;
            for (int y = 0; y < painted.height(); ++y) {
                for (int x = 0; x < painted.width(); ++x) {
                    if (painted.pixel(x, y) != white) {
                        ++marked;
                        EXPECT_TRUE(inked.contains(x, y)) << x << "," << y;
                    }
                }
            }
            // Without a marked pixel the loop above would pass having checked nothing.
            EXPECT_GT(marked, 0);
        }
    }
    EXPECT_TRUE(inkRect(Frame{}).isEmpty());
}

// The pool clears only where the image was painted before: a smaller,
// moved or missing ring after a larger one must leave nothing of it.
TEST(PicturePool, APictureAfterAnotherHasNothingOfItLeft) {
    const std::vector<std::vector<QImage>> pictures{{stripes(64, 48)}};
    // All are of one size, so an image used for one view can serve a later one.
    const std::vector<View> run{
        {"large", RingModel::Classic, 12, 0, 60, 0.5, 400, 300},
        {"small", RingModel::Classic, 12, 1, 60, 4.0, 400, 300},
        {"larger still", RingModel::Classic, 12, 2, 60, 0.2, 400, 300},
        {"rigid, elsewhere", RingModel::Rigid, 8, 3, 10, 2.0, 400, 300},
        {"none", RingModel::Classic, 12, 4, 60, -1.0, 400, 300},
        {"small again", RingModel::Classic, 6, 5, 90, 3.0, 400, 300},
        {"moebius", RingModel::Moebius, 7, 6, 20, 0.7, 400, 300},
    };
    PicturePool pool;
    QImage shown;
    // The second round puts the large ring after the last view too. If two images take turns, the
    // odd number of views also lands each view in the other image this time.
    for (int round = 0; round < 2; ++round) {
        for (const View& v : run) {
            SCOPED_TRACE(v.name);
            const PicturedFrame pictured = picturedFrameAt(v);
            const FaceImages images{pictures, &pictured.faces};
            shown = pool.paint(pictured.frame, images);
            EXPECT_EQ(shown, paintFrame(pictured.frame, images));
        }
    }
}

} // namespace
} // namespace kaleido
