#include "errordiffusion.h"

#include "nearestcolour.h"

#include <algorithm>
#include <array>

namespace kaleido {
namespace {

// Floyd-Steinberg's shares of a pixel's error, in sixteenths.
constexpr std::int32_t Ahead = 7;
constexpr std::int32_t BelowBehind = 3;
constexpr std::int32_t Below = 5;
constexpr std::int32_t BelowAhead = 1;
constexpr int SixteenthsShift = 4;
constexpr std::int32_t HalfSixteenths = 8;
constexpr int MaxLevel = 255;
// The most a pixel takes from its neighbours, in levels: more comes only
// from colours the palette cannot reach (a saturated corner), and would
// bleed into far pixels as streaks of another colour.
constexpr std::int32_t MaxCarried = 16;

std::array<int, 3> primariesOf(QRgb colour) {
    return {qRed(colour), qGreen(colour), qBlue(colour)};
}

} // namespace

DiffusingIndexer::DiffusingIndexer(const NearestColours& colours, std::size_t keptColours,
                                   int width)
    : m_colours(colours), m_kept(keptColours), m_width(std::max(width, 0)), m_here(at(m_width + 1)),
      m_below(at(m_width + 1)) {}

void DiffusingIndexer::indexRow(const QRgb* line, std::uint8_t* out) {
    std::fill(m_below.begin(), m_below.end(), 0);
    const int step = m_leftToRight ? 1 : -1;
    int x = m_leftToRight ? 0 : m_width - 1;
    for (int i = 0; i < m_width; ++i, x += step) {
        const QRgb colour = line[x] | 0xff000000u;
        std::uint8_t index = 0;
        if (m_colours.findExact(colour, index) && index < m_kept) {
            out[x] = index; // what reached it is dropped, and it sends nothing on
            continue;
        }
        const std::array<int, 3> source = primariesOf(colour);
        std::array<int, 3> wanted{};
        for (int c = 0; c < Channels; ++c) {
            const std::int32_t carried = std::clamp(
                (m_here[at(x) + c] + HalfSixteenths) >> SixteenthsShift, -MaxCarried, MaxCarried);
            // Clamped, so that no level turns over.
            wanted[c] = std::clamp(source[c] + carried, 0, MaxLevel);
        }
        index = m_colours.indexOf(qRgb(wanted[0], wanted[1], wanted[2]));
        out[x] = index;
        const std::array<int, 3> shown = primariesOf(m_colours.colourAt(index));
        for (int c = 0; c < Channels; ++c) {
            const std::int32_t error = wanted[c] - shown[c];
            m_here[at(x + step) + c] += error * Ahead;
            m_below[at(x - step) + c] += error * BelowBehind;
            m_below[at(x) + c] += error * Below;
            m_below[at(x + step) + c] += error * BelowAhead;
        }
    }
    m_here.swap(m_below);
    m_leftToRight = !m_leftToRight;
}

} // namespace kaleido
