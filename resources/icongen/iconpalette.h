#pragma once
// The icon reduced to an 8-bit palette with a transparent entry.

#include <QImage>

namespace icongen {

constexpr int MaxColours = 256;

// Entry 0 is the transparent one; every drawn pixel is made fully opaque.
QImage indexed(const QImage& argb);

} // namespace icongen
