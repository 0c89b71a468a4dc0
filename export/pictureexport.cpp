/*
 * Makes one file from settings: encodePicture produces the bytes in memory and exportPicture
 * passes them on to writeWhole. Formats of kind Motion go to the glTF encoder; the others are
 * composed as a scene and encoded from that. On the scene path picturesToDraw settles which
 * pictures the faces carry and who keeps them alive. Functions that can fail return an optional
 * that is empty on success, and a stop flag found raised comes back as a failure of kind Stopped.
 */
#include "pictureexport.h"

#include "encodescene.h"
#include "gltfexport.h"
#include "scene.h"
#include "writewhole.h"

#include <memory>
#include <string_view>
#include <utility>

namespace kaleido {
namespace {

// A null flag means the caller has no way to cancel, so it counts as not raised.
bool raised(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load();
}

} // namespace

std::optional<ExportFailure> prepareScenePictures(const ExportSettings& settings,
                                                  ScenePictures& pictures,
                                                  const std::atomic<bool>* stop,
                                                  double pixelsPerUnit) {
    // Posed once at each picture's turn: for its box, then for its faces.
    const RingPoses poses = picturePoses(settings);
    // Zero or a negative pixelsPerUnit falls back to the scale of the settings' own picture.
    const std::vector<PictureBox> boxes =
        pictureBoxes(poses, pixelsPerUnit > 0 ? pixelsPerUnit : imagePixelsPerUnit(settings));
    if (std::optional<PictureFailure> failure =
            loadScenePictures(settings, pictures, boxes, stop, &poses)) {
        if (failure->kind == PictureFailure::Kind::Stopped) {
            return exportFailure(ExportFailure::Kind::Stopped, {});
        }
        return pictureExportFailure(std::move(*failure));
    }
    return std::nullopt;
}

PicturesToDraw picturesToDraw(const ExportSettings& settings, OutputFormat format,
                              const ScenePictures* given) {
    PicturesToDraw chosen;
    std::shared_ptr<ScenePictures> own;
    // With neither pictures given nor any in the settings, own stays null and so does the result's
    // pointer: the faces are drawn plain.
    if (given == nullptr && !settings.pictures.empty()) {
        own = std::make_shared<ScenePictures>();
        chosen.failure = prepareScenePictures(settings, *own);
        if (chosen.failure) {
            return chosen;
        }
    }
    const ScenePictures* pictures = own ? own.get() : given;
    // An SVG embeds every picture: encoded once here for the whole run.
    if (formatFacts(format).embedsPictures && pictures != nullptr &&
        pictures->svg.size() != pictures->images.size()) {
        // Pictures handed in are const, so the SVG copies go into a copy made here; pictures read
        // above are already ours and are extended in place.
        if (!own) {
            own = std::make_shared<ScenePictures>(*given);
        }
        own->svg = svgPictures(own->images);
    }
    // Must come before the move below, which empties own and would make this choose given. The raw
    // pointer stays valid while the result holds own, or while the caller keeps given.
    chosen.pictures = own ? own.get() : given;
    chosen.own = std::move(own);
    return chosen;
}

std::optional<ExportFailure> encodePicture(const ExportSettings& settings, OutputFormat format,
                                           const std::string& output, QByteArray& bytes,
                                           const std::atomic<bool>* stop,
                                           const ScenePictures* pictures) {
    if (formatFacts(format).kind == FormatKind::Motion) {
        // TurnRunControl takes a flag, not a pointer, so this one fills in when there is none. It
        // outlives the call in the return statement below.
        const std::atomic<bool> never{false};
        ExportRequest pose;
        pose.settings = settings;
        pose.output = output;
        pose.format = format;
        return encodeGlbFile(pose, TurnRunControl(stop != nullptr ? *stop : never), bytes,
                             pictures);
    }
    const PicturesToDraw drawn = picturesToDraw(settings, format, pictures);
    if (drawn.failure) {
        return drawn.failure;
    }
    const auto scene = std::make_unique<Scene>();
    composeScene(settings, *scene, drawn.pictures);
    bytes = encodeScene(format, *scene, stop);
    // Asked before the test for emptiness, so that a cancelled encoding that left no bytes is
    // reported as Stopped and not as a lack of memory.
    if (raised(stop)) {
        return exportFailure(ExportFailure::Kind::Stopped, output);
    }
    if (bytes.isEmpty()) {
        return noMemoryFailure(settings); // only a picture without memory comes out empty
    }
    return std::nullopt;
}

std::optional<ExportFailure> exportPicture(const ExportSettings& settings, OutputFormat format,
                                           const std::string& path, const std::atomic<bool>* stop,
                                           const ScenePictures* pictures) {
    QByteArray bytes;
    // The path goes to encodePicture just for the wording of failures; writing starts after the
    // encoding has succeeded.
    if (auto failure = encodePicture(settings, format, path, bytes, stop, pictures)) {
        return failure;
    }
    return writeWhole(path, bytes, stop);
}

} // namespace kaleido
