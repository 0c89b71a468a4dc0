#include "scenepictures.h"

#include <algorithm>

namespace kaleido {

FacePictures facePicturesFor(const ExportSettings& settings, std::span<const QImage> images) {
    std::vector<PictureFrame> frames;
    const std::size_t count = std::min(images.size(), settings.pictures.size());
    for (std::size_t i = 0; i < count; ++i) {
        frames.push_back({images[i].width(), images[i].height(), settings.pictures[i].turn});
    }
    return mapFacePictures(settings.count, settings.edge, settings.elevation, settings.ring,
                           frames);
}

FaceImages faceImagesOf(const ScenePictures* pictures) {
    if (pictures == nullptr) {
        return {};
    }
    return {pictures->images, &pictures->faces};
}

std::optional<PictureFailure> loadScenePictures(const ExportSettings& settings,
                                                ScenePictures& pictures) {
    pictures = ScenePictures{};
    if (auto failure = loadPictures(settings.pictures, pictures.images)) {
        return failure;
    }
    pictures.faces = facePicturesFor(settings, pictures.images);
    return std::nullopt;
}

} // namespace kaleido
