#pragma once
// What reading one picture may hold at once, and how a reader keeps to it:
// what a decoder must hold whatever size it gives (a progressive JPEG's
// coefficients, an interlaced PNG's rows) is judged from the header before
// anything is decoded, and a picture too large for that is refused; the
// result, which can be made smaller, is made smaller to fit what is left.
// Plain C++.

#include "picturebox.h"

#include <cstdint>

namespace kaleido {

inline constexpr std::int64_t PictureMemoryBudget = std::int64_t{200} << 20;

// A decoder's own structures, the read-ahead and the libraries' tables.
inline constexpr std::int64_t PictureReaderBytes = std::int64_t{6} << 20;

// What the rows of a `width` wide picture take while it is decoded and
// shrunk, in every form they pass through (at most 16 bytes a sample).
inline constexpr std::int64_t rowBytes(std::int64_t width) {
    return width * 96;
}

// `size` made smaller, aspect kept as far as whole pixels allow, until
// `copies` 32-bit pictures of it take no more than `bytes`; at least 1x1.
PictureSize withinBytes(PictureSize size, std::int64_t bytes, int copies);

} // namespace kaleido
