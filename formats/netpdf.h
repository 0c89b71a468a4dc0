#pragma once
// The paper net's pages as a PDF: vector lines and text, each page exactly
// the paper's size, the pictures' pieces as images.

#include "netpage.h"

#include <QByteArray>
#include <QImage>

#include <span>
#include <vector>

namespace kaleido {

// Needs prepareFonts (netfont.h). Empty when the PDF could not be made.
QByteArray netToPdf(const std::vector<NetPage>& pages, std::span<const QImage> pictures);

} // namespace kaleido
