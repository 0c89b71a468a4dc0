#pragma once
// One finished picture, independent of any toolkit: the surface size and the
// faces to draw, back to front, each with its fill shade and pixel corners.
// The window, the PNG, SVG and JSON writers all draw from this, so they
// cannot disagree.

#include <array>
#include <cstdint>

namespace kaleido {

struct PixelPoint {
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// A triangle clipped against the four sides of the guard band has at most
// seven corners.
inline constexpr int MaxFaceCorners = 8;

struct DrawnFace {
    std::int32_t position; // place in the drawing order, 0 = farthest
    std::int32_t face;     // index into the model's face table
    std::int32_t shade;    // red and green of the fill; blue is 255
    std::int32_t cornerCount;
    std::array<PixelPoint, MaxFaceCorners> corners;
    bool clipped; // corners come from the guard-band clip, not the plain rule
};

inline constexpr int DrawOrderCapacity = 101;

struct Frame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t drawnCount = 0;
    std::array<DrawnFace, DrawOrderCapacity> faces{};
};

// Colours as 0x00BBGGRR.
inline constexpr std::uint32_t BackgroundColour = 0xFFFFFF;
inline constexpr std::uint32_t OutlineColour = 0x800000; // navy
inline constexpr std::uint32_t fillColour(std::int32_t shade) {
    return 0xFF0000u + static_cast<std::uint32_t>(shade) * 0x101u;
}

} // namespace kaleido
