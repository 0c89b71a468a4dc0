#include "drawingpass.h"
#include "framepainter.h"
#include "guardclip.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <set>
#include <vector>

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

// A face whose corners lie far off the surface paints the same pixels on the
// surface whether it is handed over whole or clipped to the guard band first.
TEST(FramePainter, FarCornersPaintLikeClippedOnes) {
    using Triangle = std::array<ExactPoint, 3>;
    // Beyond the guard limit the painter itself loses precision; that is why we clip.
    for (long double far : {1e5L, 1e6L, static_cast<long double>(GuardLimit)}) {
        const std::vector<Triangle> triangles{
            {{{50, 40}, {far, far / 3}, {30, 280}}},
            {{{-far, 10}, {350, 290}, {390, 5}}},
            {{{-far, -far}, {far, -far / 2}, {0, far}}}, // covers the whole surface
            {{{-far, -far}, {far, far}, {-far + 1, -far + 3}}},
        };
        for (std::size_t t = 0; t < triangles.size(); ++t) {
            SCOPED_TRACE(::testing::Message() << "far " << static_cast<double>(far) << " #" << t);
            Frame whole;
            whole.width = 400;
            whole.height = 300;
            whole.drawnCount = 1;
            whole.faces[0] = {0, 0, 200, 3, {}, false};
            for (int k = 0; k < 3; ++k) {
                whole.faces[0].corners[k] = {static_cast<std::int32_t>(triangles[t][k].x),
                                             static_cast<std::int32_t>(triangles[t][k].y)};
            }
            Frame clipped = whole;
            DrawnFace& c = clipped.faces[0];
            c.cornerCount = clipToGuardBand(triangles[t], 400, 300, GuardMargin, c.corners);
            if (c.cornerCount == 0) {
                clipped.drawnCount = 0;
            }
            const QImage a = paintFrame(whole);
            const QImage b = paintFrame(clipped);
            int differing = 0;
            for (int y = 0; y < 300; ++y) {
                for (int x = 0; x < 400; ++x) {
                    differing += a.pixel(x, y) != b.pixel(x, y);
                }
            }
            // The clipped corners are rounded to whole pixels; an edge may move by one.
            EXPECT_LE(differing, 300) << "of " << 400 * 300;
        }
    }
}

} // namespace
} // namespace kaleido
