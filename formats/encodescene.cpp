#include "encodescene.h"

#include "framepicture.h"
#include "pngencoder.h"
#include "scene.h"
#include "textformats.h"

#include <QImage>

#include <string>

namespace kaleido {
namespace {

QByteArray toBytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray encodePng(const Frame& frame, const std::atomic<bool>* stop) {
    const QImage image = paintFrameUnlessStopped(frame, stop);
    QByteArray bytes;
    std::string error;
    // A null image saves nothing; an empty file must not pass for a picture.
    if (image.isNull() || encodeIndexedPng(image, pictureColours(frame), bytes, error, {}, stop) !=
                              PngOutcome::Written) {
        return {};
    }
    return bytes;
}

} // namespace

QByteArray encodeScene(OutputFormat format, const Scene& scene, const std::atomic<bool>* stop) {
    switch (format) {
    case OutputFormat::Png:
        return encodePng(scene.frame, stop);
    case OutputFormat::Svg:
        return toBytes(frameToSvg(scene.frame));
    case OutputFormat::Obj:
        return toBytes(sceneToObj(scene));
    case OutputFormat::Json:
    case OutputFormat::Gif: // a run of its own, never a single scene
    case OutputFormat::Pdf: // the paper net's alone
        break;
    }
    return toBytes(sceneToJson(scene));
}

} // namespace kaleido
