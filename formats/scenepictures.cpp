/*
 * Loads the pictures an export needs and prepares what is derived from them. loadScenePictures
 * runs in order: images first, then their mapping onto the faces, then base64 PNGs if the output
 * is SVG.
 */
#include "scenepictures.h"

#include "pngencoder.h"

#include <QByteArray>

#include <algorithm>
#include <new>
#include <string>

namespace kaleido {

FacePictures facePicturesFor(const ExportSettings& settings, std::span<const QImage> images) {
    std::vector<PictureFrame> frames;
    // Images and settings are paired by position; the shorter list sets the count, so neither is
    // read past its end.
    const std::size_t count = std::min(images.size(), settings.pictures.size());
    for (std::size_t i = 0; i < count; ++i) {
        frames.push_back({images[i].width(), images[i].height(), settings.pictures[i].turn});
    }
    return mapFacePictures(settings.count, settings.edge, settings.elevation, settings.ring,
                           frames);
}

std::vector<SvgPicture> svgPictures(std::span<const QImage> images) {
    std::vector<SvgPicture> out;
    for (const QImage& image : images) {
        QByteArray png;
        std::string error;
        // The image is taken to be loaded and 32-bit, as the encoder refuses others and that too
        // would surface here as bad_alloc.
        if (encodeTrueColourPng(image, png, error) != PngOutcome::Written) {
            throw std::bad_alloc(); // nothing else stops an encoding into memory
        }
        const QByteArray base64 = png.toBase64();
        out.push_back({image.width(), image.height(),
                       std::string(base64.constData(), static_cast<std::size_t>(base64.size()))});
    }
    return out;
}

std::optional<PictureFailure> loadScenePictures(const ExportSettings& settings, bool forSvg,
                                                ScenePictures& pictures) {
    // Drops results of an earlier load, so a failure leaves no old face mapping or SVG data
    // behind.
    pictures = ScenePictures{};
    if (auto failure = loadPictures(settings.pictures, pictures.images)) {
        return failure;
    }
    pictures.faces = facePicturesFor(settings, pictures.images);
    if (forSvg && !pictures.images.empty()) {
        pictures.svg = svgPictures(pictures.images);
    }
    return std::nullopt;
}

} // namespace kaleido
