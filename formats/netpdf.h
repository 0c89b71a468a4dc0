#pragma once
// The paper net's pages as a PDF: vector lines and text, each page exactly
// the paper's size, the pictures' pieces as images.

#include "netpage.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kaleido {

// Needs fontsReady (netfont.h). Empty when the PDF could not be made. The
// creation date is `createdAt` (seconds since 1970 UTC) when given, else now.
QByteArray netToPdf(const std::vector<NetPage>& pages, std::span<const QImage> pictures,
                    std::optional<std::int64_t> createdAt = std::nullopt);

} // namespace kaleido
