#pragma once
// One page of the paper net as an SVG of the paper's size in millimetres:
// the pictures embedded once each as PNG, every text stretched to the width
// it was laid out with, so that no viewer's font makes it run over.

#include "netpage.h"

#include <QImage>

#include <span>
#include <string>

namespace kaleido {

// Empty when a number on the page is not finite: no file may hold one.
std::string netPageToSvg(const NetPage& page, std::span<const QImage> pictures);

} // namespace kaleido
