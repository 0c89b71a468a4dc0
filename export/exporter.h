#pragma once
// The exporter as a function: parses the arguments, renders and writes the
// file, and reports on `out` and `err`. Returns the exit status.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include <QByteArray>

namespace kaleido {

enum class OutputFormat;
struct ExportSettings;
struct Scene;

int runExporter(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// Writes `bytes` to a temporary file beside `path` and renames it into
// place, so a failed write never leaves a partial file. Returns an error
// message, or an empty string on success.
std::string writeFileAtomically(const std::string& path, const QByteArray& bytes);

// One scene as the bytes of a PNG, SVG, JSON or OBJ file; empty when the
// picture of a PNG could not be made.
QByteArray encodeScene(OutputFormat format, const Scene& scene);

// The message for a picture that could not be made.
std::string pictureFailure(const ExportSettings& settings);

} // namespace kaleido
