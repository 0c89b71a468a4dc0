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
    return outcome == PngOutcome::Written ? bytes : QByteArray();
}

std::string svgWithPictures(const Frame& frame, const ScenePictures& pictures) {
    if (pictures.svg.size() == pictures.images.size()) {
        return frameToSvg(frame, pictures.svg, pictures.faces);
    }
    return frameToSvg(frame, svgPictures(pictures.images), pictures.faces);
}

} // namespace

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

QByteArray encodeScene(OutputFormat format, const Scene& scene, const std::atomic<bool>* stop) {
    switch (format) {
    case OutputFormat::Png:
        return encodePng(scene.frame, scene.pictures, stop);
    case OutputFormat::Svg:
        return toBytes(scene.pictures != nullptr ? svgWithPictures(scene.frame, *scene.pictures)
                                                 : frameToSvg(scene.frame));
    case OutputFormat::Obj:
        return toBytes(sceneToObj(scene));
    case OutputFormat::Json:
    case OutputFormat::Gif:     // a run of its own, never a single scene
    case OutputFormat::Pdf:     // the paper net's alone
    case OutputFormat::ThreeMf: // the printed ring's alone
    case OutputFormat::Stl:
        break;
    }
    return toBytes(sceneToJson(scene));
}

} // namespace kaleido
