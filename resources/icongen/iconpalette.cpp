/*
 * Reduces a picture with alpha to an 8-bit image whose entry 0 is transparent. The first pass
 * counts the colours of the drawn pixels, palette condenses them into at most 255 entries, and the
 * second pass gives each pixel its nearest entry, or 0. Both passes must use the same alpha limit,
 * so that a drawn pixel always finds at least one colour in the table.
 */
#include "iconpalette.h"

#include <QColor>
#include <QList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace icongen {
namespace {

// Alpha 127 becomes transparent and 128 fully opaque, so soft edges turn into hard ones.
constexpr int OpaqueAlpha = 128; // coverage from which a pixel counts as drawn

using Rgb = std::array<int, 3>;

struct Box {
    std::vector<Rgb> colours;
};

// Median cut over the opaque colours, weighted by use; at most `count` entries.
std::vector<Rgb> palette(const std::map<Rgb, int>& histogram, std::size_t count) {
    std::vector<Rgb> all;
    for (const auto& [colour, uses] : histogram) {
        all.push_back(colour);
    }
    // Few enough colours are kept exactly, without averaging. An empty histogram also ends here
    // and gives an empty palette.
    if (all.size() <= count) {
        return all;
    }
    std::vector<Box> boxes{{all}};
    while (boxes.size() < count) {
        auto widest = boxes.end();
        int widestRange = 0;
        int widestChannel = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->colours.size() < 2) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const auto [lo, hi] =
                    std::minmax_element(it->colours.begin(), it->colours.end(),
                                        [c](const Rgb& a, const Rgb& b) { return a[c] < b[c]; });
                // The colours are distinct, so a box with two or more has a range above 0 in some
                // channel. No box is found only when each holds a single colour.
                if ((*hi)[c] - (*lo)[c] > widestRange) {
                    widestRange = (*hi)[c] - (*lo)[c];
                    widest = it;
                    widestChannel = c;
                }
            }
        }
        if (widest == boxes.end()) {
            break;
        }
        std::vector<Rgb> colours = std::move(widest->colours);
        std::sort(colours.begin(), colours.end(),
                  [c = widestChannel](const Rgb& a, const Rgb& b) { return a[c] < b[c]; });
        // The cut counts distinct colours, not their uses: five colours split into two and three.
        // With at least two to split, neither half is empty, so the weight below cannot be 0.
        const auto half = colours.begin() + std::ptrdiff_t(colours.size() / 2);
        // This must come before push_back, which may move the boxes and leave `widest` dangling.
        widest->colours.assign(colours.begin(), half);
        boxes.push_back({std::vector<Rgb>(half, colours.end())});
    }
    std::vector<Rgb> result;
    for (const Box& box : boxes) {
        std::array<long, 3> sum{};
        long weight = 0;
        for (const Rgb& colour : box.colours) {
            const int uses = histogram.at(colour);
            for (int c = 0; c < 3; ++c) {
                // Uses count here: red 100 used three times and 200 used once average to 500 / 4 =
                // 125. The division drops fractions.
                sum[c] += long(colour[c]) * uses;
            }
            weight += uses;
        }
        result.push_back({int(sum[0] / weight), int(sum[1] / weight), int(sum[2] / weight)});
    }
    return result;
}

int nearest(const std::vector<QRgb>& table, const Rgb& colour) {
    // The search starts at 1 because entry 0 also reads as black and would make dark pixels
    // transparent. On equal distances the lower index wins.
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < int(table.size()); ++i) {
        const long dr = qRed(table[i]) - colour[0];
        const long dg = qGreen(table[i]) - colour[1];
        const long db = qBlue(table[i]) - colour[2];
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QImage indexed(const QImage& argb) {
    std::map<Rgb, int> histogram;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            if (c.alpha() >= OpaqueAlpha) {
                ++histogram[{c.red(), c.green(), c.blue()}];
            }
        }
    }
    std::vector<QRgb> table{qRgba(0, 0, 0, 0)};
    for (const Rgb& colour : palette(histogram, MaxColours - 1)) {
        table.push_back(qRgb(colour[0], colour[1], colour[2]));
    }
    QImage out(argb.size(), QImage::Format_Indexed8);
    // The table has to be set before the pixels, since setPixel rejects an index that lies outside
    // it.
    out.setColorTable(QList<QRgb>(table.begin(), table.end()));
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            out.setPixel(x, y,
                         c.alpha() >= OpaqueAlpha
                             ? uint(nearest(table, {c.red(), c.green(), c.blue()}))
                             : 0u);
        }
    }
    return out;
}

} // namespace icongen
