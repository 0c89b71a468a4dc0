#pragma once
// The pictures an export lays onto the faces: read from their files once,
// placed on the ring once, and then shared read-only by every frame of a
// run and every thread that makes one.

#include "faceplacement.h"
#include "framepainter.h"
#include "paintedpictures.h"
#include "pictureload.h"
#include "picturesettings.h"
#include "svgpicture.h"

#include <QImage>

#include <atomic>
#include <optional>
#include <span>
#include <vector>

namespace kaleido {

struct ScenePictures {
    std::vector<QImage> images; // opaque, 32-bit, in the order chosen
    // For the ring, edge length and elevation of the settings they were made
    // for; any turning angle of that ring draws with them.
    FacePictures faces;
    // What the painter lays on for the settings' view (paintedpictures.h).
    PaintedPictures painted;
    // The images as the SVG embeds them; empty until asked for, and then
    // made once for the whole run.
    std::vector<SvgPicture> svg;
};

// What the painter lays onto the faces: nothing without pictures.
FaceImages faceImagesOf(const ScenePictures* pictures);

// The settings' ring posed once at each of settings.pictures' turns, for
// the boxes and the placement to share.
RingPoses picturePoses(const ExportSettings& settings);

// Where the settings' ring carries each of `images`, at the turns of
// settings.pictures (one for each image, in the same order), on `poses`
// (picturePoses) when given.
FacePictures facePicturesFor(const ExportSettings& settings, std::span<const QImage> images,
                             const RingPoses* poses = nullptr);

// `pictures.images` placed for the settings, and made ready to paint.
void placeScenePictures(const ExportSettings& settings, ScenePictures& pictures,
                        const RingPoses* poses = nullptr);

// Device pixels per model unit in the settings' own picture.
double imagePixelsPerUnit(const ExportSettings& settings);

// The box each of settings.pictures needs (picturebox.h) in an output of
// `pixelsPerUnit` pixels per model unit.
std::vector<PictureBox> pictureBoxes(const ExportSettings& settings, double pixelsPerUnit);
std::vector<PictureBox> pictureBoxes(const RingPoses& poses, double pixelsPerUnit);

// Reads settings.pictures, each for its box in `boxes` (its own size where
// there is none), and places them, without the SVG's copies (encodescene.h
// makes those). The first picture that cannot be read, or a raised `stop`,
// ends it and leaves `pictures` empty.
std::optional<PictureFailure> loadScenePictures(const ExportSettings& settings,
                                                ScenePictures& pictures,
                                                std::span<const PictureBox> boxes = {},
                                                const std::atomic<bool>* stop = nullptr,
                                                const RingPoses* poses = nullptr);

} // namespace kaleido
