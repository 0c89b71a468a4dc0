#pragma once
// Paints a Frame with QPainter: white background, each face filled with its
// shade of blue and outlined in navy, one pixel wide, no antialiasing. With
// pictures, a face that carries a piece of one shows that piece instead of
// its shade, mapped onto its pixel corners and blended between texels
// (picturefill.h).

#include "facepictures.h"
#include "frame.h"

#include <QImage>
#include <QRect>

#include <array>
#include <span>
#include <vector>

namespace kaleido {

class FillCrew;

// What the faces of a frame show besides their shades: the pictures chosen
// (in their order), laid onto the faces as `faces` places them
// (mapFacePictures for the frame's ring and elevation). The default shows
// none. Each picture comes as its levels: the picture itself, then any
// number of the same averaged down by halves (fillTriangleFromLevels), for
// the faces that show it compressed; a picture alone is a list of one.
// A crew, where one is given, shares the large faces' pixels.
struct FaceImages {
    std::span<const std::vector<QImage>> levels;
    const FacePictures* faces = nullptr;
    FillCrew* crew = nullptr;
};

// A new 32-bit image of the frame's size, white, with the frame painted on it.
// A frame of zero width or height, or one there is no memory for, gives a
// null image.
QImage paintFrame(const Frame& frame, const FaceImages& images = {});

// Paints the faces onto `image`, which the caller has cleared.
void paintFaces(const Frame& frame, QImage& image, const FaceImages& images = {});

QColor toQColor(std::uint32_t colour);

// The part of the frame's picture that paintFaces can mark: the faces'
// corners with a pixel round them for the outline, within the surface.
// Outside it the picture is background. Empty when no face is drawn.
QRect inkRect(const Frame& frame);

// Paints frames like paintFrame, but into images it keeps, so that a run of
// redraws of one size (the animation) maps no new memory: fresh pages cost
// more than the whole picture on some machines. An image is reused only when
// nobody else holds it any more, and only where it was painted is it
// cleared to white again, so every picture is exactly the one paintFrame
// would make at a fraction of the memory traffic.
class PicturePool {
public:
    QImage paint(const Frame& frame, const FaceImages& images = {});

private:
    struct Slot {
        QImage image;
        QRect inked; // outside it the image is background
    };
    // Two: the one on the screen and the one being drawn.
    std::array<Slot, 2> m_slots;
    std::size_t m_next = 0;
};

} // namespace kaleido
