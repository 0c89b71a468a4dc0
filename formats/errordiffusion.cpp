#include "errordiffusion.h"

#include "nearestcolour.h"

#include <algorithm>
#include <array>
#include <cstddef>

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
    // Kept in locals: a store through `out` may alias any member.
    std::int32_t* const here = m_here.data();
    std::int32_t* const below = m_below.data();
    const NearestColours& colours = m_colours;
    const std::size_t kept = m_kept;
    QRgb lastKept = m_lastKept;
    std::uint8_t lastKeptIndex = m_lastKeptIndex;
    const int step = m_leftToRight ? 1 : -1;
    const std::ptrdiff_t ahead = step * Channels;
    const int width = m_width;
    int x = m_leftToRight ? 0 : width - 1;
    for (int i = 0; i < width; ++i, x += step) {
        const QRgb colour = line[x] | 0xff000000u;
        // What reaches a drawing pixel is dropped, and it sends nothing on.
        if (colour == lastKept) {
            out[x] = lastKeptIndex; // the drawing comes in long runs
            continue;
        }
        std::uint8_t index = 0;
        if (colours.findExact(colour, index) && index < kept) {
            lastKept = colour;
            lastKeptIndex = index;
            out[x] = index;
            continue;
        }
        std::int32_t* const error = here + at(x);
        std::int32_t* const errorBelow = below + at(x);
        const std::array<int, 3> source = primariesOf(colour);
        std::array<int, 3> wanted{};
        for (int c = 0; c < Channels; ++c) {
            const std::int32_t carried =
                std::clamp((error[c] + HalfSixteenths) >> SixteenthsShift, -MaxCarried, MaxCarried);
            // Clamped, so that no level turns over.
            wanted[c] = std::clamp(source[c] + carried, 0, MaxLevel);
        }
        index = colours.indexOf(qRgb(wanted[0], wanted[1], wanted[2]));
        out[x] = index;
        const std::array<int, 3> shown = primariesOf(colours.colourAt(index));
        for (int c = 0; c < Channels; ++c) {
            const std::int32_t left = wanted[c] - shown[c];
            error[ahead + c] += left * Ahead;
            errorBelow[c - ahead] += left * BelowBehind;
            errorBelow[c] += left * Below;
            errorBelow[ahead + c] += left * BelowAhead;
        }
    }
    m_lastKept = lastKept;
    m_lastKeptIndex = lastKeptIndex;
    m_here.swap(m_below);
    m_leftToRight = !m_leftToRight;
}

} // namespace kaleido
