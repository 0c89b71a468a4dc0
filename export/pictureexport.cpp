#include "pictureexport.h"

#include "encodescene.h"
#include "filewriter.h"
#include "scene.h"

#include <memory>
#include <string_view>
#include <utility>

namespace kaleido {
namespace {

bool raised(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load();
}

ExportFailure stopped(const std::string& output) {
    ExportFailure failure;
    failure.kind = ExportFailure::Kind::Stopped;
    failure.output = output;
    return failure;
}

} // namespace

std::optional<ExportFailure> prepareScenePictures(const ExportSettings& settings,
                                                  OutputFormat format, ScenePictures& pictures) {
    std::optional<PictureFailure> failure = loadScenePictures(settings, pictures);
    if (!failure) {
        // Made once here, so that a run of SVG files embeds the same copies.
        if (format == OutputFormat::Svg && !pictures.images.empty()) {
            pictures.svg = svgPictures(pictures.images);
        }
        return std::nullopt;
    }
    ExportFailure picture;
    picture.kind = ExportFailure::Kind::Picture;
    picture.output = failure->path;
    picture.picture = std::move(*failure);
    return picture;
}

PicturesToDraw picturesToDraw(const ExportSettings& settings, OutputFormat format,
                              const ScenePictures* given) {
    PicturesToDraw chosen;
    if (given != nullptr) {
        chosen.pictures = given;
        return chosen;
    }
    if (settings.pictures.empty()) {
        return chosen;
    }
    auto own = std::make_shared<ScenePictures>();
    chosen.failure = prepareScenePictures(settings, format, *own);
    if (!chosen.failure) {
        chosen.own = std::move(own);
        chosen.pictures = chosen.own.get();
    }
    return chosen;
}

ExportFailure noMemoryFailure(const ExportSettings& settings) {
    ExportFailure failure;
    failure.kind = ExportFailure::Kind::NoMemory;
    failure.width = settings.width;
    failure.height = settings.height;
    return failure;
}

std::optional<ExportFailure> encodePicture(const ExportSettings& settings, OutputFormat format,
                                           const std::string& output, QByteArray& bytes,
                                           const std::atomic<bool>* stop,
                                           const ScenePictures* pictures) {
    const PicturesToDraw drawn = picturesToDraw(settings, format, pictures);
    if (drawn.failure) {
        return drawn.failure;
    }
    const auto scene = std::make_unique<Scene>();
    composeScene(settings, *scene, drawn.pictures);
    bytes = encodeScene(format, *scene, stop);
    if (raised(stop)) {
        return stopped(output);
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
    if (auto failure = encodePicture(settings, format, path, bytes, stop, pictures)) {
        return failure;
    }
    OutputFile file(path);
    if (!file.open() ||
        !file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        return fileExportFailure(*file.failure());
    }
    // The last moment a stop can still keep the old file.
    if (raised(stop)) {
        return stopped(path);
    }
    if (!file.commit()) {
        return fileExportFailure(*file.failure());
    }
    return std::nullopt;
}

} // namespace kaleido
