#include "facepictures.h"

#include <cmath>

namespace kaleido {

std::optional<PictureAffine> pictureToFace(const DrawnFace& face, const FacePicture& picture) {
    if (face.clipped || face.cornerCount != 3 || picture.picture < 0) {
        return std::nullopt;
    }
    const std::array<PicturePoint, 3>& q = picture.corners;
    const std::array<PixelPoint, MaxFaceCorners>& p = face.corners;
    const double q1x = q[1].x - q[0].x;
    const double q1y = q[1].y - q[0].y;
    const double q2x = q[2].x - q[0].x;
    const double q2y = q[2].y - q[0].y;
    const double p1x = static_cast<double>(p[1].x) - p[0].x;
    const double p1y = static_cast<double>(p[1].y) - p[0].y;
    const double p2x = static_cast<double>(p[2].x) - p[0].x;
    const double p2y = static_cast<double>(p[2].y) - p[0].y;
    const double det = q1x * q2y - q2x * q1y;
    if (det == 0.0 || p1x * p2y - p2x * p1y == 0.0) {
        return std::nullopt;
    }
    PictureAffine a;
    a.xx = (p1x * q2y - p2x * q1y) / det;
    a.yx = (p2x * q1x - p1x * q2x) / det;
    a.xy = (p1y * q2y - p2y * q1y) / det;
    a.yy = (p2y * q1x - p1y * q2x) / det;
    a.dx = p[0].x - (a.xx * q[0].x + a.yx * q[0].y);
    a.dy = p[0].y - (a.xy * q[0].x + a.yy * q[0].y);
    if (!std::isfinite(a.xx) || !std::isfinite(a.yx) || !std::isfinite(a.xy) ||
        !std::isfinite(a.yy) || !std::isfinite(a.dx) || !std::isfinite(a.dy)) {
        return std::nullopt;
    }
    return a;
}

} // namespace kaleido
