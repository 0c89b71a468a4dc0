/*
 * Turns one scene into the bytes of a PNG, SVG, JSON or OBJ file, all in memory. encodeScene takes
 * the encoder from the format's facts and falls back to JSON where there is none. The text
 * encoders build a whole string and copy it through toBytes, while the PNG one paints an image
 * first and heeds the stop flag on the way.
 */
#include "encodescene.h"

#include "framepicture.h"
#include "pngencoder.h"
#include "scene.h"
#include "scenepictures.h"
#include "textformats.h"

#include <QImage>

#include <new>
#include <string>

namespace kaleido {
QByteArray toBytes(std::string_view text) {
    // The bytes are copied, so the result outlives `text`, and the explicit size keeps any zero
    // bytes inside it.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

QByteArray encodePng(const Frame& frame, const ScenePictures* pictures,
                     const std::atomic<bool>* stop) {
    const QImage image = paintFrameUnlessStopped(frame, stop, faceImagesOf(pictures));
    QByteArray bytes;
    std::string error;
    // A null image saves nothing; an empty file must not pass for a picture.
    if (image.isNull()) {
        return {};
    }
    // Pictures bring more colours than the drawing's palette holds.
    const PngOutcome outcome = pictures != nullptr ? encodeTrueColourPng(image, bytes, error, stop)
                                                   : encodeIndexedPng(image, pictureColours(frame),
                                                                      bytes, error, {}, stop);
    // A stop and a failure look alike to the caller: both give an empty array, and the error text
    // is dropped.
    return outcome == PngOutcome::Written ? bytes : QByteArray();
}

std::string svgWithPictures(const Frame& frame, const ScenePictures& pictures) {
    // Prepared pictures count only when there is one for each image: with 3 images and 2 prepared,
    // all 3 are encoded afresh.
    if (pictures.svg.size() == pictures.images.size()) {
        return frameToSvg(frame, pictures.svg, pictures.faces);
    }
    return frameToSvg(frame, svgPictures(pictures.images), pictures.faces);
}

} // namespace

// Entry i of the result is image i; one failed encoding throws and gives up the whole list.
std::vector<SvgPicture> svgPictures(std::span<const QImage> images) {
    std::vector<SvgPicture> out;
    for (const QImage& image : images) {
        QByteArray png;
        std::string error;
        if (encodeTrueColourPng(image, png, error) != PngOutcome::Written) {
            throw std::bad_alloc(); // nothing else stops an encoding into memory
        }
        const QByteArray base64 = png.toBase64();
        out.push_back({image.width(), image.height(),
                       std::string(base64.constData(), static_cast<std::size_t>(base64.size()))});
    }
    return out;
}

QByteArray encodePngScene(const Scene& scene, const std::atomic<bool>* stop) {
    return encodePng(scene.frame, scene.pictures, stop);
}

// The stop flag is accepted only to share the other encoders' signature; it is not looked at.
QByteArray encodeSvgScene(const Scene& scene, const std::atomic<bool>*) {
    return toBytes(scene.pictures != nullptr ? svgWithPictures(scene.frame, *scene.pictures)
                                             : frameToSvg(scene.frame));
}

QByteArray encodeJsonScene(const Scene& scene, const std::atomic<bool>*) {
    return toBytes(sceneToJson(scene));
}

QByteArray encodeObjScene(const Scene& scene, const std::atomic<bool>*) {
    return toBytes(sceneToObj(scene));
}

QByteArray encodeScene(OutputFormat format, const Scene& scene, const std::atomic<bool>* stop) {
    // A run of its own and the paper net hold no single scene: their JSON.
    const auto encode = formatFacts(format).scene;
    return encode != nullptr ? encode(scene, stop) : encodeJsonScene(scene, stop);
}

} // namespace kaleido
