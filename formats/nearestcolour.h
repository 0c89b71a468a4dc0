#pragma once
// The palette entry for any colour, for frames that show pictures. A colour
// of the palette takes its own entry (the first of equal ones, so the exact
// colours placed first keep theirs); any other takes the entry nearest
// (squared RGB distance) to the middle of its 6-6-6-bit cell, searched once
// per cell and kept. Frames are dithered on top of this (errordiffusion.h).

#include <QRgb>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace kaleido {

// One per run, shared by the workers: cells are filled as they are met,
// from any thread (two threads filling a cell store the same entry).
class NearestColours {
public:
    // `colours`: 0xffRRGGBB, at most MaxColours.
    explicit NearestColours(const std::vector<QRgb>& colours);

    static constexpr std::size_t MaxColours = 255;

    std::uint8_t indexOf(QRgb colour) const;
    // True, with its index, when `colour` is one of the palette's own.
    bool findExact(QRgb colour, std::uint8_t& index) const;
    QRgb colourAt(std::uint8_t index) const { return m_colours[index]; }

private:
    struct Slot {
        QRgb colour = 0; // 0: empty, as every colour here is opaque
        std::uint8_t index = 0;
    };
    static constexpr std::size_t SlotCount = 1024;
    static constexpr std::uint8_t Unfilled = 0xff; // no entry has this index
    static constexpr std::size_t CellCount = std::size_t{1} << 18;

    std::uint8_t fillCell(std::size_t cell) const;

    std::vector<QRgb> m_colours;
    std::array<Slot, SlotCount> m_slots{}; // the palette's own colours, open addressing
    std::vector<bool> m_holdsEntry;        // by cell: an entry's colour lies in it
    std::unique_ptr<std::atomic<std::uint8_t>[]> m_cells;
};

// Turns rows of any colours into indices of one NearestColours; a worker
// keeps its own, as it remembers the last colour (frames have long runs).
class NearestIndexer {
public:
    explicit NearestIndexer(const NearestColours& colours) : m_colours(colours) {}
    void indexRow(const QRgb* line, int width, std::uint8_t* out);

private:
    const NearestColours& m_colours;
    QRgb m_lastColour = 0; // no pixel, made opaque, has it
    std::uint8_t m_lastIndex = 0;
};

} // namespace kaleido
