#pragma once
// The icon's picture: the faces of the figure, drawn as pixels or as SVG.

#include <QByteArray>
#include <QImage>

namespace icongen {

constexpr int IconSize = 64; // the size every length is given at

// The figure on a transparent square `side` pixels wide.
QImage render(int side);

// The same faces as polygons on a 64-unit canvas.
QByteArray svgFile();

} // namespace icongen
