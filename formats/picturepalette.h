#pragma once
// The GIF palette of a run whose faces carry pictures: the exact colours of
// the drawing first, each kept as it is, then up to 255 in all chosen by
// median cut from the pictures' pixels (a sample of them when they are
// large), and the spare entry. Frames are dithered against it, the drawing's
// colours kept exact (errordiffusion.h).

#include "gifwriter.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kaleido {

// At most this many pixels of all pictures together go into the cut.
inline constexpr std::size_t MaxPaletteSamples = std::size_t{1} << 18;

// The colours of the pictures' pixels that are not fully transparent: all of
// them, or when there are more than `maxSamples`, that many in equal shares
// per picture, at positions from a fixed pseudo-random sequence (a grid
// would miss stripes of its own period).
std::vector<QRgb> samplePictures(std::span<const QImage> pictures, std::size_t maxSamples);

GifPalette paletteForPictures(std::int32_t faceCount, std::span<const QImage> pictures);

// The one choice of a run's palette: the exact one while no face carries a
// picture, so those files keep their bytes.
GifPalette gifPaletteForRun(std::int32_t faceCount, std::span<const QImage> pictures);

} // namespace kaleido
