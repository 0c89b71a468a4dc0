#pragma once
// Lays a piece of picture onto one triangle of a 32-bit image: every pixel
// whose corner point (x, y) or whose centre lies in the triangle, edges
// included, takes the picture's colour at the matching point of (x, y),
// blended from the four nearest texels. Those are all the pixels that a
// polygon of Qt's, which fills by the centres, fills for the same corners,
// so nothing needs painting beneath. Integer arithmetic throughout, so
// every machine paints the same bytes, and no toolkit painting per pixel,
// so an animation frame costs little more than the pixels it writes. The
// picture is meant to be about as fine as the pixels it lands on
// (paintedpictures.h); where a triangle shows it compressed, a coarser
// level of it, averaged down, serves.

#include "facepictures.h"
#include "frame.h"

#include <QImage>

#include <array>
#include <span>

namespace kaleido {

class FillCrew;

// `picture` and `image` must be Format_RGB32 (or ARGB32, read as opaque);
// `texels` are where the triangle's corners fall in the picture, in picture
// pixels (0..width, 0..height). False when not all of it was painted: a
// flat triangle (which paints nothing), and rows whose samples lie far
// outside any picture.
bool fillTriangleFromPicture(QImage& image, const std::array<PixelPoint, 3>& corners,
                             const QImage& picture, const std::array<PicturePoint, 3>& texels);

// The same from the finest of `levels` at which a step of one pixel, down
// or across, moves at most one and a half texels (or from the coarsest, if
// none): levels[0] is the picture and `texels` lie in it; level k shows it
// at 1 / 2^k of its size (halvedLevels makes such levels), and the corners
// are scaled so. With a crew, a large triangle's rows are shared among its
// threads, to the same bytes.
bool fillTriangleFromLevels(QImage& image, const std::array<PixelPoint, 3>& corners,
                            std::span<const QImage> levels,
                            const std::array<PicturePoint, 3>& texels, FillCrew* crew = nullptr);

// Whether `crew` would share the rows of a triangle with these corners on
// `image`: one large enough to pay for waking its helpers.
bool sharedByCrew(const std::array<PixelPoint, 3>& corners, const QImage& image,
                  const FillCrew* crew);

// `picture` made `width` x `height` (each at least its own side), every
// pixel blended as the fill blends from the four texels around its centre.
// Null when there is no memory for it.
QImage enlargedPicture(const QImage& picture, int width, int height);

} // namespace kaleido
