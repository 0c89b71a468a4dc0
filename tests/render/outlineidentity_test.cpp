// The outline rasteriser against QPainter, pixel for pixel: a million random
// triangles within the domain where it is used, on surfaces of several
// shapes, and the whole pictures of every turning angle for every
// tetrahedron count at a spread of elevations, zooms and surface sizes.
#include "drawingpass.h"
#include "framepainter.h"
#include "kaleidomodel.h"
#include "outlinerasteriser.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace kaleido {
namespace {

const QRgb Navy = qRgb(0, 0, 128);

// Holds one pair of images for a whole series of triangles and wipes both before each comparison,
// so nothing drawn earlier can hide or cause a difference.
class OutlinePair {
public:
    OutlinePair(int width, int height)
        : byQt_(width, height, QImage::Format_RGB32), byUs_(width, height, QImage::Format_RGB32) {}

    // Draws the outline both ways on white; true when the pictures agree.
    bool agree(const PixelPoint* corners, int count) {
        byQt_.fill(Qt::white);
        byUs_.fill(Qt::white);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are compared.
            QPainter painter(&byQt_);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(QColor(Navy), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            // The array bounds count: callers may pass at most MaxFaceCorners corners.
            QPoint points[MaxFaceCorners];
            for (int i = 0; i < count; ++i) {
                points[i] = QPoint(corners[i].x, corners[i].y);
            }
            painter.drawPolygon(points, count);
        }
        // The row length is given in pixels, not bytes: 48 columns of four bytes are 192 bytes,
        // hence 48.
        const PixelBuffer target{reinterpret_cast<std::uint32_t*>(byUs_.bits()), byUs_.width(),
                                 byUs_.height(), byUs_.bytesPerLine() / 4};
        drawClosedOutline(target, corners, count, Navy);
        // Compares all four bytes of a pixel, the unused one included. The colour handed to our
        // rasteriser must therefore carry 0xFF there, as qRgb supplies. Rows of 32-bit pixels have
        // no padding that could differ.
        return std::memcmp(byQt_.constBits(), byUs_.constBits(),
                           static_cast<std::size_t>(byQt_.sizeInBytes())) == 0;
    }

private:
    QImage byQt_;
    QImage byUs_;
};

std::string describe(const PixelPoint* corners, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "(" + std::to_string(corners[i].x) + ", " + std::to_string(corners[i].y) + ") ";
    }
    return text;
}

struct RandomCase {
    const char* name;
    int width;
    int height;
    int count;
};

TEST(OutlineIdentity, RandomTrianglesOnTheSurfaceMatchQPainter) {
    const RandomCase cases[] = {
        {"small surface", 48, 40, 500000},
        {"tiny surface, many corners on its edges", 9, 7, 250000},
        {"wide and flat", 301, 11, 125000},
        {"narrow and tall", 11, 301, 125000},
    };
    // The fixed seed repeats the same triangles on each run with the same standard library; the
    // distributions may give others elsewhere.
    std::mt19937 random(20261216);
    int tried = 0;
    for (const RandomCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutlinePair pair(c.width, c.height);
        std::uniform_int_distribution<int> xs(0, c.width - 1);
        std::uniform_int_distribution<int> ys(0, c.height - 1);
        int mismatches = 0;
        // Stops a surface after five mismatches, so that a broken rasteriser does not flood the
        // log.
        for (int n = 0; n < c.count && mismatches < 5; ++n) {
            DrawnFace face{};
            face.cornerCount = 3;
            for (int i = 0; i < 3; ++i) {
                face.corners[static_cast<std::size_t>(i)] = {xs(random), ys(random)};
            }
            // Triangles outside the domain are not held against our rasteriser. On the 9 by 7
            // surface about one in twenty has two corners on the same pixel.
            if (!outlineIsInProvenDomain(face, c.width, c.height)) {
                continue;
            }
            ++tried;
            if (!pair.agree(face.corners.data(), 3)) {
                ++mismatches;
                ADD_FAILURE() << "differs for " << describe(face.corners.data(), 3);
            }
        }
    }
    // Guards against a domain that shrinks unnoticed: the four surfaces offer a million triangles,
    // and coinciding corners alone cost only some 13000. Stopping early on mismatches can make
    // this fail as well.
    EXPECT_GT(tried, 900000);
}

TEST(OutlineIdentity, TheDomainHoldsDistinctCornersOnTheSurfaceOnly) {
    struct Case {
        const char* name;
        std::array<PixelPoint, 3> corners;
        bool clipped;
        bool proven;
    };
    // On 48 by 40 the last pixel is (47, 39), so 48 and 40 are the first values outside. The
    // clipped case has the same corners as the first one, which shows that the flag alone rules a
    // face out.
    const Case cases[] = {
        {"inside", {{{0, 0}, {47, 39}, {20, 5}}}, false, true},
        {"a corner left of the surface", {{{-1, 0}, {47, 39}, {20, 5}}}, false, false},
        {"a corner below it", {{{0, 0}, {47, 40}, {20, 5}}}, false, false},
        {"a corner right of it", {{{0, 0}, {48, 39}, {20, 5}}}, false, false},
        {"two corners alike", {{{3, 4}, {20, 5}, {3, 4}}}, false, false},
        {"clipped by the guard band", {{{0, 0}, {47, 39}, {20, 5}}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnFace face{};
        face.cornerCount = 3;
        std::copy(c.corners.begin(), c.corners.end(), face.corners.begin());
        face.clipped = c.clipped;
        EXPECT_EQ(outlineIsInProvenDomain(face, 48, 40), c.proven);
    }
}

// Paints frames both ways into images it keeps, one pair per size: fresh
// images would cost more than the painting.
class PictureComparer {
public:
    bool agree(const Frame& frame) {
        // The first frame of a size creates an entry with two null images, which are then
        // allocated; later frames of that size reuse them.
        auto& [ours, reference] = pairs_[{frame.width, frame.height}];
        if (ours.isNull()) {
            ours = QImage(frame.width, frame.height, QImage::Format_RGB32);
            reference = QImage(frame.width, frame.height, QImage::Format_RGB32);
        }
        ours.fill(Qt::white);
        reference.fill(Qt::white);
        paintFaces(frame, ours);
        paintFacesWithQPainter(frame, reference);
        return ours == reference;
    }

private:
    std::map<std::pair<int, int>, std::pair<QImage, QImage>> pairs_;
};

struct View {
    std::int32_t elevation;
    double scale;
    std::int32_t width;
    std::int32_t height;
};

// Whole ring on small surfaces, from every side; zoomed in so far that faces
// leave the surface and take QPainter's road beside ours.
const View Views[] = {
    {60, 4.0, 200, 170}, {0, 3.0, 257, 211},  {90, 5.0, 160, 160},  {-45, 2.5, 311, 240},
    {30, 1.5, 420, 300}, {75, 0.8, 240, 200}, {-90, 3.5, 181, 150}, {15, 0.3, 120, 90},
};

TEST(OutlineIdentity, EveryTurnOfEveryCountPaintsAsQPainterDoes) {
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    PictureComparer comparer;
    int mismatches = 0;
    for (std::int32_t count = 0; count <= 22; ++count) {
        for (std::int32_t turn = 0; turn <= 360 && mismatches < 5; ++turn) {
            // Numbers the pictures through, 361 to a count, and deals out the eight views in turn.
            // As 361 = 8 * 45 + 1, each count starts one view later than the one before: turn 0
            // uses view 0 for count 0 and view 1 for count 1. Over the 23 counts every turning
            // angle thus meets all eight views.
            const View& v = Views[static_cast<std::size_t>(count * 361 + turn) % std::size(Views)];
            // Model and frame are reused, so the ring is built anew before each pass.
            kaleidober(*model, count, 120, turn);
            Paintwmf(*model, {v.elevation, v.scale, v.width, v.height}, *frame);
            if (!comparer.agree(*frame)) {
                ++mismatches;
                ADD_FAILURE() << "count " << count << ", turn " << turn << ", elevation "
                              << v.elevation << ", scale " << v.scale << ", " << v.width << "x"
                              << v.height;
            }
        }
    }
}

// Takes the settings of the default picture through a full turn, 361 pictures with both ends
// included. The test above uses other surface sizes and scales, so this size is covered only here.
TEST(OutlineIdentity, EveryTurnAtTheDesignSizePaintsAsQPainterDoes) {
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    PictureComparer comparer;
    int mismatches = 0;
    for (std::int32_t turn = 0; turn <= 360 && mismatches < 5; ++turn) {
        kaleidober(*model, 12, 120, turn);
        Paintwmf(*model, {60, 1.0, 793, 669}, *frame);
        if (!comparer.agree(*frame)) {
            ++mismatches;
            ADD_FAILURE() << "turn " << turn;
        }
    }
}

} // namespace
} // namespace kaleido
