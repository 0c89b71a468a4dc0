#pragma once
// The paper net's pages as a PDF: vector lines and text, each page exactly
// the paper's size, the pictures' pieces as images.

#include "netpage.h"

#include <QByteArray>
#include <QImage>
#include <QPagedPaintDevice>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kaleido {

// Draws the pages onto `device`, one page each from its current one, true
// to size at the device's resolution; the PDF file and the printer both
// draw through here. The device's page must be the pages' paper, its origin
// the paper's corner. Needs fontsReady (netfont.h). False when a page could
// not be begun or ended.
bool drawNetPages(QPagedPaintDevice& device, const std::vector<NetPage>& pages,
                  std::span<const QImage> pictures);

// Needs fontsReady (netfont.h). Empty when the PDF could not be made, or a
// number on a page is not finite. The creation date is `createdAt` (seconds
// since 1970 UTC) when given, else now.
QByteArray netToPdf(const std::vector<NetPage>& pages, std::span<const QImage> pictures,
                    std::optional<std::int64_t> createdAt = std::nullopt);

} // namespace kaleido
