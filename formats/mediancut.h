#pragma once
// Colours that stand for many, by median cut: all samples start in one box;
// the box whose colours spread most (sum of squared deviations from its
// mean) is split at the median of its most spread primary, until there are
// enough boxes or none holds two colours; each box gives its mean. Plain
// integer work on the samples, so every machine picks the same colours.

#include <QRgb>

#include <cstddef>
#include <vector>

namespace kaleido {

// At most `count` colours (0xffRRGGBB) for `samples` (their alpha ignored).
// When the samples have no more than `count` colours, those come back.
std::vector<QRgb> medianCut(std::vector<QRgb> samples, std::size_t count);

} // namespace kaleido
