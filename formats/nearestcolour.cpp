/*
 * Maps any colour to a palette index in two stages. The constructor hashes the palette's own
 * colours into a slot table and marks the cells they lie in; indexOf tries that table first and
 * otherwise reads the colour's cell, which fillCell computes on first use. The palette never
 * changes after construction, so a cell's answer is the same whichever thread stores it.
 * NearestIndexer sits in front and skips the lookup for repeated pixels.
 */
#include "nearestcolour.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace kaleido {
namespace {

// The shift leaves 10 bits, 0 to 1023, so a slot count above 1024 would leave the upper slots
// unused as starting points.
std::size_t slotOf(QRgb colour, std::size_t slotCount) {
    // Fibonacci hashing: the top bits of the product spread near colours.
    return ((static_cast<std::uint32_t>(colour) * 2654435769u) >> 22) & (slotCount - 1);
}

// Joins the top six bits of each primary, red highest: 0xff804020 gives 32, 16 and 8, so cell 32 *
// 4096 + 16 * 64 + 8 = 132104.
std::size_t cellOf(QRgb colour) {
    return ((colour >> 6) & 0x3f000u) | ((colour >> 4) & 0xfc0u) | ((colour >> 2) & 0x3fu);
}

} // namespace

NearestColours::NearestColours(const std::vector<QRgb>& colours)
    : m_holdsEntry(CellCount), m_cells(std::make_unique<std::atomic<std::uint8_t>[]>(CellCount)) {
    if (colours.empty() || colours.size() > MaxColours) {
        throw std::invalid_argument("a nearest-colour palette holds 1 to 255 colours");
    }
    static_assert(SlotCount >= 4 * MaxColours, "few collisions");
    for (const QRgb c : colours) {
        const QRgb colour = c | 0xff000000u;
        const auto index = static_cast<std::uint8_t>(m_colours.size());
        m_colours.push_back(colour);
        m_holdsEntry[cellOf(colour)] = true;
        std::size_t slot = slotOf(colour, SlotCount);
        // Probes to a free slot or an equal colour. For A, B, A the slot of A keeps index 0, while
        // m_colours still gets the third entry so positions match the palette.
        while (m_slots[slot].colour != 0 && m_slots[slot].colour != colour) {
            slot = (slot + 1) & (SlotCount - 1);
        }
        if (m_slots[slot].colour == 0) {
            m_slots[slot] = Slot{colour, index};
        }
    }
    for (std::size_t cell = 0; cell < CellCount; ++cell) {
        m_cells[cell].store(Unfilled, std::memory_order_relaxed);
    }
}

bool NearestColours::findExact(QRgb colour, std::uint8_t& index) const {
    colour |= 0xff000000u;
    if (!m_holdsEntry[cellOf(colour)]) {
        return false;
    }
    // Ends at an empty slot, which exists because at most 255 of the 1024 are taken.
    for (std::size_t slot = slotOf(colour, SlotCount); m_slots[slot].colour != 0;
         slot = (slot + 1) & (SlotCount - 1)) {
        if (m_slots[slot].colour == colour) {
            index = m_slots[slot].index;
            return true;
        }
    }
    return false;
}

std::uint8_t NearestColours::indexOf(QRgb colour) const {
    std::uint8_t exact = 0;
    if (findExact(colour, exact)) {
        return exact;
    }
    const std::size_t cell = cellOf(colour | 0xff000000u);
    const std::uint8_t index = m_cells[cell].load(std::memory_order_relaxed);
    return index != Unfilled ? index : fillCell(cell);
}

std::uint8_t NearestColours::fillCell(std::size_t cell) const {
    // The middle of the cell: 4 levels wide per primary.
    const int red = static_cast<int>(cell >> 12) * 4 + 2;
    const int green = static_cast<int>((cell >> 6) & 0x3f) * 4 + 2;
    const int blue = static_cast<int>(cell & 0x3f) * 4 + 2;
    int best = std::numeric_limits<int>::max();
    std::uint8_t bestIndex = 0;
    for (std::size_t i = 0; i < m_colours.size(); ++i) {
        const int dr = qRed(m_colours[i]) - red;
        const int dg = qGreen(m_colours[i]) - green;
        const int db = qBlue(m_colours[i]) - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so among equally near entries the lowest index wins.
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<std::uint8_t>(i);
        }
    }
    m_cells[cell].store(bestIndex, std::memory_order_relaxed);
    return bestIndex;
}

void NearestIndexer::indexRow(const QRgb* line, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const QRgb colour = line[x] | 0xff000000u;
        if (colour != m_lastColour) {
            m_lastColour = colour;
            m_lastIndex = m_colours.indexOf(colour);
        }
        out[x] = m_lastIndex;
    }
}

} // namespace kaleido
