/*
 * Enlarges a picture by blending, for each new pixel, the four texels around its centre. The
 * positions are worked out once per column and once per row, then combined for every pixel.
 */
#include "picturefill.h"
#include "texelblend.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kaleido {

using namespace texelblend;

// Returns a null image if either side would shrink or an image cannot be made. An equal size is
// accepted: each centre then falls exactly on its own texel.
QImage enlargedPicture(const QImage& picture, int width, int height) {
    if (picture.isNull() || width < picture.width() || height < picture.height()) {
        return {};
    }
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(width, height, QImage::Format_RGB32);
    if (source.isNull() || out.isNull()) {
        return {};
    }
    const Texels t{source.constBits(), source.bytesPerLine(), source.width(), source.height()};
    // A new pixel's centre (i + 1/2) * from / to, less half a texel, in
    // 1/2^40 texel: ((2i + 1) * from - to) * 2^39 / to, clamped to the texels.
    struct Tap {
        std::int64_t texel;
        // At the far rim this is the texel itself, as there is none beyond it to blend with.
        std::int64_t next;
        std::uint32_t fraction;
    };
    const auto taps = [](int from, int to) {
        std::vector<Tap> found(static_cast<std::size_t>(to));
        const std::int64_t last = std::int64_t{from - 1} << StepBits;
        for (int i = 0; i < to; ++i) {
            // Going from 2 texels to 4, the positions come out at -1/4, 1/4, 3/4 and 5/4; clamping
            // then turns the outer two into 0 and 1.
            const Wide at =
                floorDiv((Wide{2 * std::int64_t{i} + 1} * from - to) << (StepBits - 1), Wide{to});
            const auto clamped = static_cast<std::int64_t>(std::clamp<Wide>(at, 0, last));
            const std::int64_t texel = clamped >> StepBits;
            found[static_cast<std::size_t>(i)] = {
                texel, std::min<std::int64_t>(texel + 1, from - 1), texelblend::fraction(clamped)};
        }
        return found;
    };
    const std::vector<Tap> columns = taps(t.width, width);
    const std::vector<Tap> rows = taps(t.height, height);
    for (int y = 0; y < height; ++y) {
        const Tap& r = rows[static_cast<std::size_t>(y)];
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Tap& c = columns[static_cast<std::size_t>(x)];
            line[x] = bilinear(t.at(c.texel, r.texel), t.at(c.next, r.texel), t.at(c.texel, r.next),
                               t.at(c.next, r.next), c.fraction, r.fraction) |
                      0xff000000u;
        }
    }
    return out;
}

} // namespace kaleido
