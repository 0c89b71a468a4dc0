/*
 * Finds out from a picture's Exif data which way round it was stored, and turns its pixels
 * upright. A segment must open with the Exif name; the TIFF block behind it is searched for the
 * orientation entry in its first directory. Data that is missing, cut short or out of range counts
 * as upright, so a damaged block never stops a picture from being shown as stored.
 */
#include "exiforientation.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kaleido {
namespace {

constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr std::size_t TiffHeaderBytes = 8;
constexpr std::size_t EntryBytes = 12;
constexpr std::array<unsigned char, 6> ExifName{'E', 'x', 'i', 'f', 0, 0};

// The TIFF block's numbers, in its own byte order, checked against its end.
struct TiffBytes {
    std::span<const unsigned char> bytes;
    bool big = false;

    bool has(std::size_t at, std::size_t count) const {
        // Written as a subtraction because at + count could wrap round; the first test keeps the
        // difference from going below zero.
        return at <= bytes.size() && count <= bytes.size() - at;
    }
    std::uint32_t number(std::size_t at, std::size_t count) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The most significant byte comes first: 01 12 in big order and 12 01 in little order
            // both give 0x0112. Callers check with has() beforehand and ask for at most 4 bytes.
            const std::uint32_t byte = bytes[at + (big ? i : count - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }
};

} // namespace

Orientation tiffOrientation(std::span<const unsigned char> tiff) {
    TiffBytes t{tiff};
    if (!t.has(0, TiffHeaderBytes)) {
        return Orientation::Upright;
    }
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        t.big = true;
    } else if (tiff[0] != 'I' || tiff[1] != 'I') {
        return Orientation::Upright;
    }
    if (t.number(2, 2) != 42) {
        return Orientation::Upright;
    }
    // The first directory holds the tag that describes the main image.
    const std::size_t directory = t.number(4, 4);
    if (!t.has(directory, 2)) {
        return Orientation::Upright;
    }
    const std::size_t entries = t.number(directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = directory + 2 + i * EntryBytes;
        // The entry count comes from the data itself and may promise more than the block holds.
        if (!t.has(at, EntryBytes)) {
            break;
        }
        if (t.number(at, 2) != OrientationTag) {
            continue;
        }
        if (t.number(at + 2, 2) != ShortType || t.number(at + 4, 4) != 1) {
            return Orientation::Upright;
        }
        // A short fills the first two of the four value bytes in either byte order; reading all
        // four in big order would turn 6 into 393216.
        const std::uint32_t value = t.number(at + 8, 2);
        return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::Upright;
    }
    return Orientation::Upright;
}

Orientation exifSegmentOrientation(std::span<const unsigned char> segment) {
    if (segment.size() < ExifName.size() ||
        !std::equal(ExifName.begin(), ExifName.end(), segment.begin())) {
        return Orientation::Upright;
    }
    // Offsets inside the block count from its own start, so the name must be cut off first.
    return tiffOrientation(segment.subspan(ExifName.size()));
}

bool swapsSides(Orientation orientation) {
    // Relies on the enumerators' order: the four that swap width and height must come last.
    return orientation >= Orientation::Transposed;
}

QImage upright(const QImage& stored, Orientation orientation) {
    if (orientation == Orientation::Upright) {
        return stored;
    }
    const QImage in = stored.convertToFormat(QImage::Format_RGB32);
    const int w = in.width();
    const int h = in.height();
    const bool swap = swapsSides(orientation);
    QImage out(swap ? h : w, swap ? w : h, QImage::Format_RGB32);
    if (in.isNull() || out.isNull()) {
        return {};
    }
    // The stored pixel that each upright pixel (x, y) shows.
    const auto source = [&](int x, int y) -> QPoint {
        // For a stored picture 4 wide and 3 high, QuarterClockwise gives 3 by 4, and its top-left
        // pixel shows stored (0, 2), the bottom-left one.
        switch (orientation) {
        case Orientation::Mirrored:
            return {w - 1 - x, y};
        case Orientation::HalfTurn:
            return {w - 1 - x, h - 1 - y};
        case Orientation::Flipped:
            return {x, h - 1 - y};
        case Orientation::Transposed:
            return {y, x};
        case Orientation::QuarterClockwise:
            return {y, h - 1 - x};
        case Orientation::Transversed:
            return {w - 1 - y, h - 1 - x};
        case Orientation::QuarterAnticlockwise:
            return {w - 1 - y, x};
        case Orientation::Upright:
            break;
        }
        return {x, y};
    };
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QPoint p = source(x, y);
            line[x] = reinterpret_cast<const QRgb*>(in.constScanLine(p.y()))[p.x()];
        }
    }
    return out;
}

} // namespace kaleido
