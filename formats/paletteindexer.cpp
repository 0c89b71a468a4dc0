#include "paletteindexer.h"

#include <algorithm>

namespace kaleido {

PaletteIndexer::PaletteIndexer(const std::vector<QRgb>& colours) {
    for (const QRgb c : colours) {
        // Alpha is forced to opaque here and in both row loops, so only red, green and blue decide
        // a match.
        m_colours.push_back(c | 0xff000000u);
    }
    if (m_colours.empty() || m_colours.size() > m_indexByGreen.size()) {
        return;
    }
    // Pairs with m_lastIndex starting at 0, so the remembered hit is true before the first search.
    m_lastColour = m_colours.front();
    std::array<bool, 256> taken{};
    m_byGreen = true;
    for (std::size_t i = 0; i < m_colours.size(); ++i) {
        const auto green = static_cast<std::size_t>(qGreen(m_colours[i]));
        m_byGreen = m_byGreen && !taken[green];
        taken[green] = true;
        m_indexByGreen[green] = static_cast<std::uint8_t>(i);
    }
}

bool PaletteIndexer::indexRow(const QRgb* line, int width, std::uint8_t* out) {
    if (!m_byGreen) {
        return searchRow(line, width, out);
    }
    // A green byte no colour has maps to entry 0, which then fails the check.
    // A drawing's rows are runs of one colour: each is looked up once.
    QRgb mismatch = 0;
    for (int x = 0; x < width;) {
        const QRgb colour = line[x] | 0xff000000u;
        const std::uint8_t index = m_indexByGreen[(colour >> 8) & 0xffu];
        mismatch |= m_colours[index] ^ colour;
        do {
            out[x++] = index;
        } while (x < width && (line[x] | 0xff000000u) == colour);
    }
    return mismatch == 0;
}

bool PaletteIndexer::searchRow(const QRgb* line, int width, std::uint8_t* out) {
    if (m_colours.empty() || m_colours.size() > m_indexByGreen.size()) {
        return width <= 0;
    }
    // Runs of one colour are long, so the last hit answers almost every pixel.
    for (int x = 0; x < width; ++x) {
        const QRgb colour = line[x] | 0xff000000u;
        if (colour != m_lastColour) {
            const auto found = std::find(m_colours.begin(), m_colours.end(), colour);
            if (found == m_colours.end()) {
                return false;
            }
            m_lastColour = colour;
            m_lastIndex = static_cast<std::uint8_t>(found - m_colours.begin());
        }
        out[x] = m_lastIndex;
    }
    return true;
}

} // namespace kaleido
