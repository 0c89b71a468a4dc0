#pragma once
// The exporter as a function: parses the arguments, renders and writes the
// file, and reports on `out` and `err`. Returns the exit status.

#include <atomic>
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

// Writes `bytes` as the file at `path` with every step checked, so a failed
// write leaves the old file as it was (see filewriter.h). Returns an error
// message, or an empty string on success.
std::string writeFileAtomically(const std::string& path, const QByteArray& bytes);

// One scene as the bytes of a PNG, SVG, JSON or OBJ file; empty when the
// picture of a PNG could not be made, or when `stop` was raised meanwhile.
QByteArray encodeScene(OutputFormat format, const Scene& scene,
                       const std::atomic<bool>* stop = nullptr);

// The message for a picture that could not be made.
std::string pictureFailure(const ExportSettings& settings);

} // namespace kaleido
