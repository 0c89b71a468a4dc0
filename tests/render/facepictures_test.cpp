// Where a face's piece of picture goes on its pixel corners.
#include "drawingpass.h"
#include "facepictures.h"

#include <gtest/gtest.h>

namespace kaleido {
namespace {

TEST(PictureToFace, TakesThePictureCornersOntoThePixelCorners) {
    DrawnFace d{};
    d.cornerCount = 3;
    d.corners[0] = {10, 20};
    d.corners[1] = {110, 30};
    d.corners[2] = {40, 220};
    FacePicture piece;
    piece.picture = 0;
    piece.corners = {PicturePoint{5, 5}, PicturePoint{300, 40}, PicturePoint{60, 400}};
    // Three pairs of corners fix the six numbers of an affine map, so checking the corners checks
    // the whole map.
    const auto map = pictureToFace(d, piece);
    ASSERT_TRUE(map);
    for (int k = 0; k < 3; ++k) {
        const PicturePoint q = piece.corners[k];
        EXPECT_NEAR(map->xx * q.x + map->yx * q.y + map->dx, d.corners[k].x, 1e-9) << k;
        EXPECT_NEAR(map->xy * q.x + map->yy * q.y + map->dy, d.corners[k].y, 1e-9) << k;
    }

    // From here on no map may come back: clipped corners no longer pair up with the picture's
    // three, and corners on one line span no area. Both flat cases step evenly: the picture by
    // (295, 35), the pixels by (100, 10).
    DrawnFace clipped = d;
    clipped.clipped = true;
    EXPECT_FALSE(pictureToFace(clipped, piece));
    FacePicture flat = piece;
    flat.corners[2] = PicturePoint{595, 75}; // on the line through the other two
    EXPECT_FALSE(pictureToFace(d, flat));
    DrawnFace line = d;
    line.corners[2] = {210, 40};
    EXPECT_FALSE(pictureToFace(line, piece));
    EXPECT_FALSE(pictureToFace(d, FacePicture{}));
}

} // namespace
} // namespace kaleido
