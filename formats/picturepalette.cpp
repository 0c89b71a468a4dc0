/*
 * Builds a GIF palette in which the drawing's own colours come first and colours cut from sampled
 * picture pixels fill the remaining room. Samples flow from samplePictures through medianCut into
 * paletteForPictures, which also attaches the nearest-colour lookup used for dithering. A run
 * without pictures skips all this and takes the plain palette.
 */
#include "picturepalette.h"

#include "mediancut.h"
#include "nearestcolour.h"

#include <algorithm>
#include <memory>

namespace kaleido {
namespace {

// xorshift64: the same sequence with every compiler and library.
struct Positions {
    // Must not start at zero, since the shifts and XORs would then yield zero for ever.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    std::uint64_t next(std::uint64_t below) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % below;
    }
};

// pixel() reads any format, unpremultiplied, with no copy of a large picture.
void sampleOne(const QImage& picture, std::size_t share, Positions& positions,
               std::vector<QRgb>& samples) {
    const auto width = static_cast<std::uint64_t>(picture.width());
    const std::uint64_t pixels = width * static_cast<std::uint64_t>(picture.height());
    const auto take = [&](std::uint64_t at) {
        // Splits a running pixel number into column and row: in a picture 100 wide, 250 is column
        // 50 of row 2.
        const QRgb colour =
            picture.pixel(static_cast<int>(at % width), static_cast<int>(at / width));
        if (qAlpha(colour) != 0) {
            samples.push_back(colour | 0xff000000u);
        }
    };
    if (pixels <= share) {
        for (std::uint64_t at = 0; at < pixels; ++at) {
            take(at);
        }
        return;
    }
    // Positions may repeat or hit a transparent pixel, so a picture can add fewer than its share.
    for (std::size_t i = 0; i < share; ++i) {
        take(positions.next(pixels));
    }
}

} // namespace

std::vector<QRgb> samplePictures(std::span<const QImage> pictures, std::size_t maxSamples) {
    std::vector<QRgb> samples;
    if (pictures.empty()) {
        return samples;
    }
    // Rounds down, and null pictures count too: 10 samples over 3 pictures give 3 each.
    const std::size_t share = maxSamples / pictures.size();
    samples.reserve(std::min(maxSamples, share * pictures.size()));
    Positions positions;
    for (const QImage& picture : pictures) {
        if (!picture.isNull()) {
            sampleOne(picture, share, positions, samples);
        }
    }
    return samples;
}

GifPalette paletteForPictures(std::int32_t faceCount, std::span<const QImage> pictures) {
    std::vector<QRgb> colours = paletteForFaceCount(faceCount).colours;
    const std::size_t exact = colours.size();
    // The inner minimum keeps this unsigned subtraction from wrapping when the drawing alone
    // exceeds the limit.
    const std::size_t room =
        NearestColours::MaxColours - std::min(exact, NearestColours::MaxColours);
    for (const QRgb colour : medianCut(samplePictures(pictures, MaxPaletteSamples), room)) {
        // A picture colour the drawing has already needs no second entry.
        if (std::find(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(exact),
                      colour) == colours.begin() + static_cast<std::ptrdiff_t>(exact)) {
            colours.push_back(colour);
        }
    }
    colours.resize(std::min(colours.size(), NearestColours::MaxColours));
    // Built from the same list, in the same order, before that list is moved into the palette.
    auto nearest = std::make_shared<const NearestColours>(colours);
    GifPalette palette = paletteOf(std::move(colours));
    palette.nearest = std::move(nearest);
    palette.diffuse = true;
    palette.keptColours = std::min(exact, palette.colours.size());
    return palette;
}

GifPalette gifPaletteForRun(std::int32_t faceCount, std::span<const QImage> pictures) {
    return pictures.empty() ? paletteForFaceCount(faceCount)
                            : paletteForPictures(faceCount, pictures);
}

} // namespace kaleido
