#pragma once
// The one way a result is written: the whole file or nothing.

#include "exportfailure.h"

#include <QByteArray>

#include <atomic>
#include <optional>
#include <string>

namespace kaleido {

// Writes `bytes` as the file at `path`. Any failure, and a stop raised
// before the file is committed (as Stopped), keeps the file there was.
std::optional<ExportFailure> writeWhole(const std::string& path, const QByteArray& bytes,
                                        const std::atomic<bool>* stop = nullptr);

} // namespace kaleido
