#pragma once
// A picture's pixels as indices of a palette, for the GIF and the indexed
// PNG alike.

#include <QRgb>

#include <array>
#include <cstdint>
#include <vector>

namespace kaleido {

// Turns a picture's pixels into indices of `colours` (0xffRRGGBB, at most
// 256), one row at a time. The picture's colours differ in their green
// byte (white, navy and shades with red = green), so that byte looks the
// index up and one comparison proves the colour; a palette without that
// property is searched instead.
class PaletteIndexer {
public:
    explicit PaletteIndexer(const std::vector<QRgb>& colours);
    // Returns false, leaving `out` unspecified, when a pixel has a colour the
    // palette lacks.
    bool indexRow(const QRgb* line, int width, std::uint8_t* out);

private:
    bool searchRow(const QRgb* line, int width, std::uint8_t* out);

    std::vector<QRgb> m_colours;
    std::array<std::uint8_t, 256> m_indexByGreen{};
    bool m_byGreen = false;
    QRgb m_lastColour = 0;
    std::uint8_t m_lastIndex = 0;
};

} // namespace kaleido
