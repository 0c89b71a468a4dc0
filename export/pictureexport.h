#pragma once
// One picture made from its settings and written as one file, whole or not
// at all: the window's "Bild speichern …" and the exporter without --frames.

#include "exportfailure.h"
#include "picturesettings.h"

#include <QByteArray>

#include <atomic>
#include <optional>
#include <string>

namespace kaleido {

// The bytes of one picture's file: the scene composed from `settings` and
// encoded as `format`. Fails as Stopped (for `output`) when `stop` is raised
// meanwhile, and as NoMemory when the picture could not be made.
std::optional<ExportFailure> encodePicture(const ExportSettings& settings, OutputFormat format,
                                           const std::string& output, QByteArray& bytes,
                                           const std::atomic<bool>* stop = nullptr);

// The same written as the file at `path`; a stop before the file is
// committed keeps the old one.
std::optional<ExportFailure> exportPicture(const ExportSettings& settings, OutputFormat format,
                                           const std::string& path,
                                           const std::atomic<bool>* stop = nullptr);

// The failure of a picture that could not be made.
ExportFailure noMemoryFailure(const ExportSettings& settings);

} // namespace kaleido
