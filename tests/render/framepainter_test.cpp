#include "drawingpass.h"
#include "framepainter.h"
#include "guardclip.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <set>

namespace kaleido {
namespace {

Frame defaultFrame() {
    KaleidoModel m;
    kaleidober(m, 12, 120, 0);
    Frame f;
    Paintwmf(m, {60, 1.0, 793, 669}, f);
    return f;
}

QRgb rgb(std::uint32_t colour) {
    return toQColor(colour).rgb();
}

TEST(FramePainter, PaintsOnlyWhiteNavyAndTheShadesOfDrawnFaces) {
    const Frame f = defaultFrame();
    const QImage image = paintFrame(f);
    ASSERT_EQ(image.size(), QSize(793, 669));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    std::set<QRgb> allowed{rgb(BackgroundColour), rgb(OutlineColour)};
    for (std::int32_t i = 0; i < f.drawnCount; ++i) {
        allowed.insert(rgb(fillColour(f.faces[i].shade)));
    }
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seen.insert(image.pixel(x, y) | 0xFF000000u);
        }
    }
    for (QRgb c : seen) {
        EXPECT_TRUE(allowed.count(c)) << std::hex << c; // no antialiasing, no blending
    }
    EXPECT_EQ(image.pixel(0, 0) | 0xFF000000u, rgb(BackgroundColour));
    // Nothing is drawn over the corners of the nearest face: they carry the outline.
    const DrawnFace& last = f.faces[f.drawnCount - 1];
    for (std::int32_t k = 0; k < last.cornerCount; ++k) {
        const PixelPoint p = last.corners[k];
        EXPECT_EQ(image.pixel(p.x, p.y) | 0xFF000000u, rgb(OutlineColour)) << p.x << "," << p.y;
    }
}

TEST(FramePainter, ZeroSizedSurfaceGivesNoImage) {
    Frame f;
    f.width = 0;
    f.height = 669;
    EXPECT_TRUE(paintFrame(f).isNull());
    f.width = 793;
    f.height = 0;
    EXPECT_TRUE(paintFrame(f).isNull());
}

// A face whose corner lies far off the surface paints the same pixels on the
// surface whether it is handed over whole or clipped to the guard band first.
TEST(FramePainter, ClippedFacesPaintLikeWholeOnes) {
    for (std::int32_t far : {100000, 1000000, GuardLimit}) {
        SCOPED_TRACE(far);
        Frame whole;
        whole.width = 400;
        whole.height = 300;
        whole.drawnCount = 1;
        whole.faces[0] = {0, 0, 200, 3, {}, false};
        whole.faces[0].corners[0] = {50, 40};
        whole.faces[0].corners[1] = {far, far / 3};
        whole.faces[0].corners[2] = {30, 280};
        Frame clipped = whole;
        DrawnFace& c = clipped.faces[0];
        c.cornerCount =
            clipToGuardBand({{{50, 40}, {static_cast<long double>(far), far / 3.0L}, {30, 280}}},
                            400, 300, GuardMargin, c.corners);
        c.clipped = true;
        const QImage a = paintFrame(whole);
        const QImage b = paintFrame(clipped);
        int differing = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                differing += a.pixel(x, y) != b.pixel(x, y);
            }
        }
        // The clipped corners are rounded to whole pixels; the edge may move by one.
        EXPECT_LE(differing, 300) << "of " << 400 * 300;
    }
}

} // namespace
} // namespace kaleido
