#pragma once
// The font of the paper net's texts, the same for measuring and for the PDF.

#include "netpage.h"

#include <QFont>

namespace kaleido {

// The PDF's device pixels: fine enough that a rounded font size or line
// end is off by no more than 0.03 mm.
inline constexpr double NetDotsPerMm = 1200.0 / 25.4;

// For an SVG viewer, which picks the first it has.
inline constexpr const char* NetFontFamilies = "'DejaVu Sans', Verdana, Arial, sans-serif";

// The font at `sizeMm`, as a pixel size of NetDotsPerMm.
QFont netFont(double sizeMm, bool bold);

// Widths as netFont sets them.
TextWidth netTextWidth();

// Qt measures and draws text only with a GUI application, which the program
// makes (the exporter's fontapplication.h, the window's own): whether there
// is one.
bool fontsReady();

} // namespace kaleido
