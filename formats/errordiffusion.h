#pragma once
// Frames with pictures indexed against their palette with error diffusion:
// each pixel takes the entry nearest its colour plus what its neighbours
// passed on, and passes its own difference on (Floyd-Steinberg, 7/16 ahead,
// 3/16, 5/16 and 1/16 on the row below), the rows in turn left to right and
// right to left so that no direction shows. So a shade between two entries
// comes out as their mix instead of a band of one of them. What a pixel
// takes is limited to what lies between near entries, so that a colour the
// palette cannot reach does not pile up an error that bleeds far.
//
// Whole numbers only, so that every compiler and platform gives the same
// indices; each frame is diffused on its own, so no frame depends on which
// worker indexed the one before. The drawing's own colours (the palette's
// first entries) are taken as they are and trade no error either way: the
// white, the outlines and the shades stay clean next to a picture.

#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kaleido {

class NearestColours;

class DiffusingIndexer {
public:
    // `keptColours`: the palette's leading entries that are the drawing's.
    DiffusingIndexer(const NearestColours& colours, std::size_t keptColours, int width);

    // The next row of the frame, from the top; `line` and `out` hold `width`.
    void indexRow(const QRgb* line, std::uint8_t* out);

private:
    static constexpr int Channels = 3;

    // Of pixel x (-1 to width) of a row's errors: its first channel.
    static std::size_t at(int x) { return static_cast<std::size_t>(x + 1) * Channels; }

    const NearestColours& m_colours;
    std::size_t m_kept;
    int m_width;
    bool m_leftToRight = true;
    QRgb m_lastKept = 0; // no pixel, made opaque, has it
    std::uint8_t m_lastKeptIndex = 0;
    // Errors in sixteenths of a level, red, green, blue by pixel, with one
    // pixel of margin each side: the row being indexed and the one below.
    std::vector<std::int32_t> m_here;
    std::vector<std::int32_t> m_below;
};

} // namespace kaleido
