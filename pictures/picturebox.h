#pragma once
// How large a picture needs to be read: the box, in pixels of the largest
// output in use, that the picture must be able to cover with one of its
// pixels to each output pixel. A picture larger than that is read smaller
// (its JPEG decoded at a fraction of its size, or its rows averaged as they
// come), never larger than it is. Plain C++.

#include "ringpose.h"

#include <cstdint>

namespace kaleido {

struct PictureBox {
    std::int32_t width = 0; // 0 x 0: the picture's own size
    std::int32_t height = 0;
    friend bool operator==(const PictureBox&, const PictureBox&) = default;
};

struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The smallest size, aspect kept (to the pixel), at which a `width` x
// `height` picture still covers `box`; the picture's own size when that is
// smaller or the box is empty.
PictureSize coveringSize(std::int32_t width, std::int32_t height, PictureBox box);

// How many times over a box takes the ring's outline: a face seen at a
// slant at its picture's turn shows larger at other turns.
inline constexpr double PictureBoxMargin = 2.0;

// The box of a picture on the ring in `pose` (at the picture's turn), in an
// output of `pixelsPerUnit` pixels per model unit: the ring's outline
// there, which the picture covers (faceplacement.h), PictureBoxMargin times
// over. Empty (the picture's own size) when the ring shows nothing or
// `pixelsPerUnit` is not positive.
PictureBox pictureBoxAt(const RingPose& pose, double pixelsPerUnit);

} // namespace kaleido
