/*
 * Connects the export settings with the reading, placing and painting of pictures. The boxes come
 * from the settings alone, so they can be worked out before any file is read. loadScenePictures
 * then reads the images and has placeScenePictures work out their placement and, from that, the
 * textures for the settings' view.
 */
#include "scenepictures.h"

#include "scene.h"
#include "zoom.h"

#include <algorithm>

namespace kaleido {

FacePictures facePicturesFor(const ExportSettings& settings, std::span<const QImage> images) {
    std::vector<PictureFrame> frames;
    // Pairs images with choices by position; a surplus on either side is left out.
    const std::size_t count = std::min(images.size(), settings.pictures.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The size is that of the image as read, perhaps smaller than the file's, so images read
        // anew need placing again.
        frames.push_back({images[i].width(), images[i].height(), settings.pictures[i].turn});
    }
    return mapFacePictures(settings.count, settings.edge, settings.elevation, settings.ring,
                           frames);
}

FaceImages faceImagesOf(const ScenePictures* pictures) {
    if (pictures == nullptr) {
        return {};
    }
    // Points into `pictures`, which must outlive the result.
    return {pictures->painted.levels, &pictures->painted.faces};
}

void placeScenePictures(const ExportSettings& settings, ScenePictures& pictures) {
    pictures.faces = facePicturesFor(settings, pictures.images);
    pictures.painted =
        paintedPictures(pictures.images, pictures.faces, 1.0 / projectionScale(settings));
}

double imagePixelsPerUnit(const ExportSettings& settings) {
    // An explicit scale outranks the zoom clicks. It counts units per pixel, hence the inverse:
    // 0.25 gives 4 pixels per unit.
    const double scale = settings.scale ? *settings.scale : scaleAfterClicks(settings.zoom);
    return 1.0 / scaleAtPixelRatio(scale, settings.pixelRatio);
}

std::vector<PictureBox> pictureBoxes(const ExportSettings& settings, double pixelsPerUnit) {
    std::vector<PictureBox> boxes;
    // One box per choice in the same order, because loadPictures matches them by index.
    for (const PictureChoice& picture : settings.pictures) {
        boxes.push_back(pictureBoxAt(settings.count, settings.edge, settings.elevation,
                                     settings.ring, picture.turn, pixelsPerUnit));
    }
    return boxes;
}

std::optional<PictureFailure> loadScenePictures(const ExportSettings& settings,
                                                ScenePictures& pictures,
                                                std::span<const PictureBox> boxes,
                                                const std::atomic<bool>* stop) {
    // Clears the placement, textures and SVG copies of an earlier load; loadPictures empties the
    // images itself when it fails, so nothing is left over.
    pictures = ScenePictures{};
    if (auto failure = loadPictures(settings.pictures, pictures.images, boxes, stop)) {
        return failure;
    }
    placeScenePictures(settings, pictures);
    return std::nullopt;
}

} // namespace kaleido
