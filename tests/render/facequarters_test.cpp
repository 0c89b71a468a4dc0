#include "facequarters.h"

#include "drawingpass.h"
#include "frame.h"
#include "rigidring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kaleido {
namespace {

// Whether the drawing pass draws face `face` at this turning angle.
bool drawnAt(std::int32_t count, std::int32_t elevation, std::int32_t turn, int face) {
    KaleidoModel model;
    buildRigidRing(model, count, 120, turn);
    Frame frame;
    Paintwmf(model, {elevation, 1.0, 1200, 1200}, frame);
    for (std::int32_t k = 0; k < frame.drawnCount; ++k) {
        if (frame.faces[k].face == face) {
            return true;
        }
    }
    return false;
}

TEST(FaceQuarters, EveryFaceInTheQuarterWhereTheViewerSeesIt) {
    for (std::int32_t count = 6; count <= 22; count += 2) {
        for (std::int32_t elevation : {0, 60, -30}) {
            SCOPED_TRACE(::testing::Message() << count << " tetrahedra, elevation " << elevation);
            const std::vector<int> quarters = faceQuarters({PaperRing, count}, elevation);
            ASSERT_EQ(quarters.size(), static_cast<std::size_t>(4 * count));
            std::set<int> used(quarters.begin(), quarters.end());
            EXPECT_EQ(used, (std::set<int>{0, 1, 2, 3})) << "a quarter without faces";
            // In the middle of its quarter a face need not show, but at
            // some angle of it the drawing pass must draw it.
            for (int face : {0, 1, 2, 3, 4 * count - 1}) {
                const int q = quarters[static_cast<std::size_t>(face)];
                bool seen = false;
                for (std::int32_t turn = 90 * q; turn < 90 * q + 90 && !seen; turn += 5) {
                    seen = drawnAt(count, elevation, turn, face);
                }
                EXPECT_TRUE(seen) << "face " << face << " in quarter " << q;
            }
        }
    }
}

TEST(FaceQuarters, TheViewMatters) {
    // Seen from above and from the side the ring shows other faces first.
    EXPECT_NE(faceQuarters({PaperRing, 12}, 90), faceQuarters({PaperRing, 12}, 0));
}

TEST(FaceQuarters, NoneForACountWithoutARigidRing) {
    EXPECT_TRUE(faceQuarters({PaperRing, 7}, 60).empty());
    EXPECT_TRUE(faceQuarters({PaperRing, 24}, 60).empty());
}

TEST(FaceQuarters, FourDistinctBluesOfTheWindow) {
    std::set<std::uint32_t> colours;
    for (int q = 0; q < TurnQuarters; ++q) {
        const std::int32_t shade = quarterShade(q);
        EXPECT_GE(shade, shadeAt(1, 0)) << "darker than any the window draws";
        EXPECT_LT(shade, 255) << "as light as white";
        colours.insert(fillColour(shade));
    }
    EXPECT_EQ(colours.size(), 4u);
}

} // namespace
} // namespace kaleido
