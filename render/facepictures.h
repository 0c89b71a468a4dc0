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

#include "frame.h"
#include "kaleidomodel.h"
#include "ringmodel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kaleido {

inline constexpr int MaxPictures = 4;

// One chosen picture: its size in pixels and the angle it belongs to.
struct PictureFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t turnDegrees = 0;
};

// Picture pixel coordinates (x right, y down, 0..width, 0..height).
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

struct FacePicture {
    std::int32_t picture = -1;             // index into the chosen pictures; -1: plain shade
    std::array<PicturePoint, 3> corners{}; // where the face's A, B, C fall in that picture
    friend bool operator==(const FacePicture&, const FacePicture&) = default;
};

struct FacePictures {
    // By index into the model's face table (DrawnFace::face).
    std::array<FacePicture, ModelCapacity> faces{};
    // Per picture: of what the ring shows at its angle (the faces in front,
    // each where it is not hidden behind another), the share that shows this
    // picture once every face has gone to the picture it faces most squarely
    // (0..1); 0 when the ring shows nothing there.
    std::vector<double> shownShare;
};

// The ring the settings describe (of the model given), tilted by the elevation.
// A face seen edge-on at a picture's angle shows nothing of it and is not
// given to it. No pictures, or a ring that builds no faces, leaves every
// face plain.
FacePictures mapFacePictures(std::int32_t count, std::int32_t edgeLength,
                             std::int32_t elevationDegrees, RingModel ring,
                             std::span<const PictureFrame> pictures);

// The affine map x' = xx * x + yx * y + dx, y' = xy * x + yy * y + dy (the
// order of QTransform and of SVG's matrix(xx xy yx yy dx dy)).
struct PictureAffine {
    double xx = 1.0;
    double xy = 0.0;
    double yx = 0.0;
    double yy = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

// The map that takes a drawn face's picture corners onto its three pixel
// corners; none for a face the guard band clipped (its corners are the
// clip's), or when either triangle is flat.
std::optional<PictureAffine> pictureToFace(const DrawnFace& face, const FacePicture& picture);

} // namespace kaleido
