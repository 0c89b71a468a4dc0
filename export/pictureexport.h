#pragma once
// One picture made from its settings and written as one file, whole or not
// at all: the window's "Bild speichern …" and the exporter without --frames.

#include "exportfailure.h"
#include "formattable.h"
#include "picturesettings.h"
#include "scenepictures.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace kaleido {

// The settings' pictures read and placed once for a whole export, each read
// no larger than an output of `pixelsPerUnit` device pixels per model unit
// needs it (the settings' own picture when 0); a Picture failure names the
// file that cannot be read, and a raised `stop` ends the reading as Stopped.
std::optional<ExportFailure> prepareScenePictures(const ExportSettings& settings,
                                                  ScenePictures& pictures,
                                                  const std::atomic<bool>* stop = nullptr,
                                                  double pixelsPerUnit = 0);

// What an export in `format` draws the faces with: the pictures handed in,
// those of the settings read now when none were, or none when the settings
// choose none; for an SVG with the copies it embeds, made once.
struct PicturesToDraw {
    const ScenePictures* pictures = nullptr;
    std::shared_ptr<const ScenePictures> own; // read here
    std::optional<ExportFailure> failure;
};
PicturesToDraw picturesToDraw(const ExportSettings& settings, OutputFormat format,
                              const ScenePictures* given);

// The bytes of one picture's file: the scene composed from `settings` and
// encoded as `format`. Fails as Stopped (for `output`) when `stop` is raised
// meanwhile, and as NoMemory when the picture could not be made. The faces
// carry `pictures` (made for these settings) or, without them, the settings'
// own pictures, read for this picture alone.
std::optional<ExportFailure> encodePicture(const ExportSettings& settings, OutputFormat format,
                                           const std::string& output, QByteArray& bytes,
                                           const std::atomic<bool>* stop = nullptr,
                                           const ScenePictures* pictures = nullptr);

// The same written as the file at `path`; a stop before the file is
// committed keeps the old one.
std::optional<ExportFailure> exportPicture(const ExportSettings& settings, OutputFormat format,
                                           const std::string& path,
                                           const std::atomic<bool>* stop = nullptr,
                                           const ScenePictures* pictures = nullptr);

} // namespace kaleido
