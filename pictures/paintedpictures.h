#pragma once
// The pictures as the painter lays them onto the faces for one view: each
// resampled once, when the ring, the view or the pictures change, to the
// size at which it covers the ring's outline at its angle with one of its
// pixels to each pixel of the view, so that a frame maps small images one
// to one. Made smaller, it is averaged down, so a fine pattern shows as its
// mean colour instead of aliasing; made larger (up to a budget), it is
// blended up. Below each texture, the same averaged down by halves, for the
// faces that show it compressed as the ring turns. Whole numbers throughout:
// every machine gets the same pixels.

#include "facepictures.h"

#include <QImage>

#include <span>
#include <vector>

namespace kaleido {

struct PaintedPictures {
    // For each image, in the order chosen: its texture (Format_RGB32), then
    // that halved until it is one pixel; none for a null image.
    std::vector<std::vector<QImage>> levels;
    FacePictures faces; // the placement, its corners in each texture
};

// `faces` placed `images`; `pixelsPerUnit` is the view's pixels per unit of
// the projection at scale 1 (the inverse of the drawing pass's scale).
PaintedPictures paintedPictures(std::span<const QImage> images, const FacePictures& faces,
                                double pixelsPerUnit);

// The textures of `painted`, made from `images`, laid on for another view
// whose placement of `images` is `faces`: the textures and their levels are
// shared, and each face's corners are scaled as its texture is against its
// picture. Close to what paintedPictures gives for that view, in a small
// part of its time.
PaintedPictures recorneredPictures(std::span<const QImage> images, const PaintedPictures& painted,
                                   const FacePictures& faces);

// `image` averaged down to `width` x `height` (each at least 1 and at most
// the image's own side): every new pixel is the mean of the part of the
// image it covers, a pixel cut by its edge counted by the share inside.
// Null when there is no memory for it.
QImage averagedDown(const QImage& image, int width, int height);

// `image`, then each level before averaged down by two each way until it is
// one pixel: every pixel the mean of the two by two it covers, rounded to
// the nearest (the last of an odd side covers what there is), so that level
// k shows the picture at exactly 1 / 2^k of its size. As far as the memory
// goes; empty for a null image.
std::vector<QImage> halvedLevels(const QImage& image);

} // namespace kaleido
