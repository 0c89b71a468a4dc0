#pragma once
// What a face carries of a picture: which picture, where its corners fall
// in it (faceplacement.h decides both), and the affine map that draws it
// onto the face's pixels. Plain C++: a picture is only its size here.

#include "frame.h"
#include "kaleidomodel.h"
#include "vector2.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kaleido {

inline constexpr int MaxPictures = 4;

// Picture pixel coordinates (x right, y down, 0..width, 0..height).
using PicturePoint = Vector2;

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
    // Per picture: its pixels per unit of the ring's projection at scale 1
    // where it is placed (0 when the ring shows nothing at its angle), so
    // that at a view of s pixels a unit it is as fine as the view at s over
    // this.
    std::vector<double> texelsPerUnit;
};

using PictureAffine = Affine2;

// The map that takes a drawn face's picture corners onto its three pixel
// corners; none for a face the guard band clipped (its corners are the
// clip's), or when either triangle is flat.
std::optional<PictureAffine> pictureToFace(const DrawnFace& face, const FacePicture& picture);

} // namespace kaleido
