/*
 * Puts a byte array on disk through an OutputFile's open, write and commit, in that order, and
 * turns its failures into export failures.
 */
#include "writewhole.h"

#include "filewriter.h"

#include <string_view>

namespace kaleido {

std::optional<ExportFailure> writeWhole(const std::string& path, const QByteArray& bytes,
                                        const std::atomic<bool>* stop) {
    OutputFile file(path);
    if (!file.open() ||
        !file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        return fileExportFailure(*file.failure());
    }
    // The last moment a stop can still keep the old file.
    if (stop != nullptr && stop->load()) {
        return exportFailure(ExportFailure::Kind::Stopped, path);
    }
    // The stop flag is not read again from here, so a later stop cannot yield Stopped.
    if (!file.commit()) {
        return fileExportFailure(*file.failure());
    }
    return std::nullopt;
}

} // namespace kaleido
