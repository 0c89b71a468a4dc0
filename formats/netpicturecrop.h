#pragma once
// The piece of a picture that one face of the paper net shows, resampled to
// the box around the face's outline at the print's resolution: drawn with a
// transform of ordinary size, as every renderer draws it, however steeply
// the face looked at its picture.

#include "netpage.h"

#include <QImage>

namespace kaleido {

// Print resolution, 300 dots per inch.
inline constexpr double NetPictureDotsPerMm = 300.0 / 25.4;

struct NetPictureCrop {
    QImage image;   // empty when the piece shows nothing
    Point2 topLeft; // on the page, mm
    double widthMm = 0.0;
    double heightMm = 0.0;
};

NetPictureCrop cropNetPicture(const NetPicturePiece& piece, const QImage& picture);

} // namespace kaleido
