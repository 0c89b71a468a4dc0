// Frames with pictures dithered against their palette: a shade between two
// entries comes out as their mix, and the drawing's own colours as they are.
#include "errordiffusion.h"
#include "nearestcolour.h"

#include <gtest/gtest.h>

#include <QRgb>

#include <cstdint>
#include <string>
#include <vector>

namespace kaleido {
namespace {

TEST(DiffusingIndexer, MixesTheNearestEntriesToTheShadeAsked) {
    // Greys 32 levels apart, as close as a picture's palette has them.
    std::vector<QRgb> colours;
    for (int level = 0; level < 255; level += 32) {
        colours.push_back(qRgb(level, level, level));
    }
    colours.push_back(qRgb(255, 255, 255));
    const NearestColours nearest(colours);
    struct Case {
        std::string name;
        int level;
    };
    const std::vector<Case> table{
        {"a quarter of the way", 40}, {"a half", 112}, {"nearly white", 240}};
    constexpr int Side = 64;
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        DiffusingIndexer indexer(nearest, 0, Side);
        const std::vector<QRgb> row(Side, qRgb(c.level, c.level, c.level));
        std::vector<std::uint8_t> out(Side);
        std::int64_t sum = 0;
        for (int y = 0; y < Side; ++y) {
            indexer.indexRow(row.data(), out.data());
            for (const std::uint8_t index : out) {
                sum += qRed(colours.at(index));
            }
        }
        // Without the error carried on, every pixel would take one entry.
        EXPECT_NEAR(static_cast<double>(sum) / (Side * Side), c.level, 1.0);
    }
}

TEST(DiffusingIndexer, TheDrawingsOwnColoursKeepTheirEntries) {
    const QRgb white = qRgb(255, 255, 255);
    const QRgb navy = qRgb(0, 0, 128);
    const QRgb shade = qRgb(100, 100, 255);
    // The drawing's three, then a picture's, each close to one of them: a
    // little error carried onto a drawing pixel would tip it over.
    const std::vector<QRgb> colours{white,           navy,
                                    shade,           qRgb(238, 238, 250),
                                    qRgb(8, 8, 140), qRgb(108, 108, 244),
                                    qRgb(0, 0, 0),   qRgb(200, 40, 40)};
    const NearestColours nearest(colours);
    // Photo pixels with errors both ways between them, row after row.
    const std::vector<QRgb> row{qRgb(225, 225, 240), white, qRgb(20, 20, 150), navy,
                                qRgb(120, 120, 230), shade, qRgb(60, 60, 60),  white};
    DiffusingIndexer indexer(nearest, 3, static_cast<int>(row.size()));
    std::vector<std::uint8_t> out(row.size());
    for (int y = 0; y < 8; ++y) {
        SCOPED_TRACE(y);
        indexer.indexRow(row.data(), out.data());
        EXPECT_EQ(out[1], 0);
        EXPECT_EQ(out[3], 1);
        EXPECT_EQ(out[5], 2);
        EXPECT_EQ(out[7], 0);
    }
}

} // namespace
} // namespace kaleido
