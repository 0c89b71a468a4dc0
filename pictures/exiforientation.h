#pragma once
// Which way up a photo is meant to be seen: cameras store the sensor's
// pixels as they came and say in EXIF's orientation tag how to turn them.
// The parser is plain C++ and trusts nothing in the bytes; the turning
// works on the decoded image.

#include <QImage>

#include <cstdint>
#include <span>

namespace kaleido {

// EXIF's values: 1 as stored, 2 mirrored left to right, 3 turned half a
// turn, 4 mirrored top to bottom, 5 mirrored about the main diagonal, 6 to
// be turned a quarter clockwise, 7 mirrored about the other diagonal, 8 to
// be turned a quarter anticlockwise.
enum class Orientation : std::uint8_t {
    Upright = 1,
    Mirrored,
    HalfTurn,
    Flipped,
    Transposed,
    QuarterClockwise,
    Transversed,
    QuarterAnticlockwise,
};

// From a TIFF block (EXIF's own, or a PNG's eXIf chunk); Upright when it
// holds no valid orientation.
Orientation tiffOrientation(std::span<const unsigned char> tiff);

// From a JPEG's APP1 segment ("Exif\0\0" and a TIFF block); Upright for
// any other APP1 segment.
Orientation exifSegmentOrientation(std::span<const unsigned char> segment);

// Whether the upright picture is the stored one with width and height swapped.
bool swapsSides(Orientation orientation);

// The stored image turned upright; a null image when there is no memory.
QImage upright(const QImage& stored, Orientation orientation);

} // namespace kaleido
