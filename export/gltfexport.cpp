/*
 * Turns an export request into the bytes of a binary glTF file and, if asked, writes them out.
 * encodeGlbFile settles the pictures, lists the turn angles, encodes the textures as PNG, builds
 * the document and serialises it; writeGlbFile runs all that first and writes only when it
 * succeeded. The stop flag in the control runs through the whole path: the building gets it, it is
 * read again afterwards, and the writing gets it too.
 */
#include "gltfexport.h"

#include "glbwriter.h"
#include "pictureexport.h"
#include "pngencoder.h"
#include "ringgltf.h"
#include "turnsequence.h"
#include "writewhole.h"

#include <new>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// Entry i belongs to image i: a failed encoding throws instead of leaving a gap. The throw ends in
// encodeGlbFile's catch, which reports it as lack of memory.
std::vector<std::string> pngTextures(const ScenePictures* pictures) {
    std::vector<std::string> out;
    if (pictures == nullptr) {
        return out;
    }
    for (const QImage& image : pictures->images) {
        QByteArray png;
        std::string error;
        if (encodeTrueColourPng(image, png, error) != PngOutcome::Written) {
            throw std::bad_alloc(); // nothing else stops an encoding into memory
        }
        out.emplace_back(png.constData(), static_cast<std::size_t>(png.size()));
    }
    return out;
}

ExportFailure stoppedRun(const ExportRequest& request) {
    ExportFailure failure = exportFailure(ExportFailure::Kind::Stopped, request.output);
    failure.frames = request.frames;
    return failure;
}

} // namespace

std::optional<ExportFailure> encodeGlbFile(const ExportRequest& request,
                                           const TurnRunControl& control, QByteArray& bytes,
                                           const ScenePictures* pictures) {
    try {
        const PicturesToDraw drawn = picturesToDraw(request.settings, OutputFormat::Glb, pictures);
        if (drawn.failure) {
            return drawn.failure;
        }
        const std::int32_t step = request.step.value_or(1);
        // At least one angle is asked for, so 0 frames count as one pose.
        const std::vector<std::int32_t> angles =
            turnAngles(request.settings.turn, std::max(1, request.frames), step, request.reverse);
        const std::vector<std::string> textures = pngTextures(drawn.pictures);
        const GltfDocument document = ringDocument(request.settings, angles, step, drawn.pictures,
                                                   textures, control.afterFrame, &control.stop);
        // Read once into a local, so that the callback and the returned result agree even if a
        // stop is raised between them.
        const bool completed = !control.stop.load();
        if (control.afterFrames) {
            control.afterFrames(completed ? static_cast<std::int32_t>(angles.size()) : 0,
                                completed);
        }
        if (!completed) {
            return stoppedRun(request);
        }
        const std::string glb = encodeGlb(document);
        bytes = QByteArray(glb.data(), static_cast<qsizetype>(glb.size()));
    } catch (const std::bad_alloc&) {
        // noMemoryFailure sees only the settings, so the output's name is added here.
        ExportFailure failure = noMemoryFailure(request.settings);
        failure.output = request.output;
        return failure;
    }
    return std::nullopt;
}

std::optional<ExportFailure> writeGlbFile(const ExportRequest& request,
                                          const TurnRunControl& control,
                                          const ScenePictures* pictures) {
    QByteArray bytes;
    if (auto failure = encodeGlbFile(request, control, bytes, pictures)) {
        return failure;
    }
    return writeWhole(request.output, bytes, &control.stop);
}

} // namespace kaleido
