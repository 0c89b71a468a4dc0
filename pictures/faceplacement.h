#pragma once
// Pictures laid onto the ring's faces. Each picture belongs to a turning
// angle: at that angle the faces that look at the viewer (as the drawing pass
// tilts and projects them) may take the picture, scaled to cover the outline
// of the whole ring there, centred, aspect kept, the rest cropped. A face
// looks at the viewer for about half a turn, so several pictures may want
// it: it goes to the one at whose angle it looks at the viewer most squarely
// (the largest cosine between its outward normal and the way to the viewer),
// and where two tie exactly, to the later one. A face keeps its piece of
// picture at every other angle, and on paper, so the folded ring shows each
// picture as well as it can when it is turned there. Plain C++: the
// toolkit's images stay at the edges; here a picture is only its size.

#include "facepictures.h"
#include "ringmodel.h"
#include "ringpose.h"

#include <cstdint>
#include <span>

namespace kaleido {

// One chosen picture: its size in pixels and the angle it belongs to.
struct PictureFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t turnDegrees = 0;
};

// The ring (its turn each picture's), tilted by the elevation. A face seen
// edge-on at a picture's angle shows nothing of it and is not given to it.
// No pictures, or a ring that builds no faces, leaves every face plain.
FacePictures mapFacePictures(const RingSpec& ring, std::int32_t elevationDegrees,
                             std::span<const PictureFrame> pictures);

// The same on the ring posed already at each picture's turn (ringpose.h),
// poses[i] for pictures[i].
FacePictures mapFacePictures(const RingPoses& poses, std::span<const PictureFrame> pictures);

} // namespace kaleido
