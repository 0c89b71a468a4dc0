/*
 * Finds the affine map that lays a face's part of a picture onto its drawn pixels.
 */
#include "facepictures.h"

namespace kaleido {

std::optional<PictureAffine> pictureToFace(const DrawnFace& face, const FacePicture& picture) {
    if (face.clipped || face.cornerCount != 3 || picture.picture < 0) {
        return std::nullopt;
    }
    const std::array<PixelPoint, MaxFaceCorners>& p = face.corners;
    // These are rounded pixels, so a thin face can turn out flat here: (0, 0), (2, 2), (5, 5)
    // gives 2 * 5 - 2 * 5 = 0.
    const std::array<Vector2, 3> pixels{
        Vector2{static_cast<double>(p[0].x), static_cast<double>(p[0].y)},
        Vector2{static_cast<double>(p[1].x), static_cast<double>(p[1].y)},
        Vector2{static_cast<double>(p[2].x), static_cast<double>(p[2].y)}};
    // A face drawn flat shows nothing of its picture.
    if (cross(pixels[1] - pixels[0], pixels[2] - pixels[0]) == 0.0) {
        return std::nullopt;
    }
    return triangleToTriangle(picture.corners, pixels);
}

} // namespace kaleido
