#pragma once
// PNG pictures decoded by libpng itself: its complaints come back as the
// reason of a failure instead of lines on standard error, a picture too
// large for the memory is told from a damaged one, and a picture can be
// made smaller row by row while it is decoded (areashrink.h).

#include "exiforientation.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kaleido {

// What the chunks say before any pixel is decoded: the header's size, the
// orientation of an eXIf chunk, and what is wrong with the chunks, if
// anything.
struct PngLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool header = false; // the size above was read
    Orientation orientation = Orientation::Upright;
    std::optional<std::string> damage;
};

PngLayout pngLayout(std::span<const unsigned char> bytes);

struct PngPicture {
    enum class Outcome { Decoded, Damaged, NoMemory, Stopped };
    Outcome outcome = Outcome::Damaged;
    QImage image;       // Format_RGB32, opaque over white, only when Decoded
    std::string reason; // libpng's words, when Damaged
};

// The pixels as stored (not yet turned upright), made `toWidth` x
// `toHeight` (at most the stored size) as they are read.
PngPicture decodePng(std::span<const unsigned char> bytes, int toWidth, int toHeight,
                     const std::atomic<bool>* stop);

} // namespace kaleido
