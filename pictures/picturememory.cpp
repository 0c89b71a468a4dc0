/*
 * Shrinks a size until its 32-bit copies fit a byte limit, by one factor for both sides and then a
 * pixel at a time.
 */
#include "picturememory.h"

#include <algorithm>
#include <cmath>

namespace kaleido {

PictureSize withinBytes(PictureSize size, std::int64_t bytes, int copies) {
    const auto need = [copies](PictureSize s) {
        return std::int64_t{s.width} * s.height * 4 * copies;
    };
    if (need(size) <= bytes) {
        return size;
    }
    // A negative limit counts as 0 and leads to 1 x 1. One copy of 4000 x 3000 needs 48,000,000
    // bytes; a limit of 12,000,000 gives 0.5, so 2000 x 1500.
    const double factor = std::sqrt(static_cast<double>(std::max<std::int64_t>(bytes, 0)) /
                                    static_cast<double>(need(size)));
    PictureSize smaller{std::max(1, static_cast<std::int32_t>(size.width * factor)),
                        std::max(1, static_cast<std::int32_t>(size.height * factor))};
    // The square root's rounding may leave it a row over.
    while (need(smaller) > bytes && (smaller.width > 1 || smaller.height > 1)) {
        smaller.width = std::max(1, smaller.width - 1);
        smaller.height = std::max(1, smaller.height - 1);
    }
    return smaller;
}

} // namespace kaleido
