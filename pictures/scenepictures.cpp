/*
 * Turns an export's settings into pictures ready to be laid on the ring's faces. Loading fills the
 * images, the ring's poses place them on the faces, and the painted form is made from both. Poses
 * can be made once and passed in; without them they are computed from the settings.
 */
#include "scenepictures.h"

#include "scene.h"
#include "zoom.h"

#include <algorithm>

namespace kaleido {

RingPoses picturePoses(const ExportSettings& settings) {
    std::vector<std::int32_t> turns;
    for (const PictureChoice& picture : settings.pictures) {
        turns.push_back(picture.turn);
    }
    // The turn of 0 is only a filler: poseRingAt replaces it with each picture's own.
    return poseRingAt({settings.ring, settings.count, settings.edge, 0}, settings.elevation, turns);
}

FacePictures facePicturesFor(const ExportSettings& settings, std::span<const QImage> images,
                             const RingPoses* poses) {
    std::vector<PictureFrame> frames;
    // Images and settings are paired by index, and the shorter list decides: 2 images with 3
    // chosen pictures give 2 frames.
    const std::size_t count = std::min(images.size(), settings.pictures.size());
    for (std::size_t i = 0; i < count; ++i) {
        frames.push_back({images[i].width(), images[i].height(), settings.pictures[i].turn});
    }
    return mapFacePictures(poses != nullptr ? *poses : picturePoses(settings), frames);
}

FaceImages faceImagesOf(const ScenePictures* pictures) {
    if (pictures == nullptr) {
        return {};
    }
    // Points into `pictures`, which must therefore outlive the result.
    return {pictures->painted.levels, &pictures->painted.faces};
}

void placeScenePictures(const ExportSettings& settings, ScenePictures& pictures,
                        const RingPoses* poses) {
    // The faces come first, since the painted form is made from them.
    pictures.faces = facePicturesFor(settings, pictures.images, poses);
    pictures.painted =
        paintedPictures(pictures.images, pictures.faces, 1.0 / projectionScale(settings));
}

double imagePixelsPerUnit(const ExportSettings& settings) {
    // An explicit scale wins over the zoom clicks. The scale counts model units per pixel, hence
    // the reciprocal: 0.25 after the pixel ratio gives 4 pixels per unit.
    const double scale = settings.scale ? *settings.scale : scaleAfterClicks(settings.zoom);
    return 1.0 / scaleAtPixelRatio(scale, settings.pixelRatio);
}

std::vector<PictureBox> pictureBoxes(const RingPoses& poses, double pixelsPerUnit) {
    std::vector<PictureBox> boxes;
    for (const auto& pose : poses) {
        boxes.push_back(pictureBoxAt(*pose, pixelsPerUnit));
    }
    return boxes;
}

// Poses the ring anew; a caller that already holds the poses saves that work with the other
// overload.
std::vector<PictureBox> pictureBoxes(const ExportSettings& settings, double pixelsPerUnit) {
    return pictureBoxes(picturePoses(settings), pixelsPerUnit);
}

std::optional<PictureFailure> loadScenePictures(const ExportSettings& settings,
                                                ScenePictures& pictures,
                                                std::span<const PictureBox> boxes,
                                                const std::atomic<bool>* stop,
                                                const RingPoses* poses) {
    // Cleared first, so that faces, painted form and SVG copies of an earlier load cannot outlive
    // its images; a failure returns before anything is placed.
    pictures = ScenePictures{};
    if (auto failure = loadPictures(settings.pictures, pictures.images, boxes, stop)) {
        return failure;
    }
    placeScenePictures(settings, pictures, poses);
    return std::nullopt;
}

} // namespace kaleido
