#include "mediancut.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kaleido {
namespace {

using Iterator = std::vector<QRgb>::iterator;

int primary(QRgb colour, int which) {
    return static_cast<int>((colour >> (16 - 8 * which)) & 0xffu);
}

struct Box {
    Iterator begin;
    Iterator end;
    std::array<std::int64_t, 3> sum{};
    double spread = 0.0; // the sum of squared deviations, all primaries
    int widest = -1;     // the primary that spreads most; -1: one colour
};

Box makeBox(Iterator begin, Iterator end) {
    Box box{begin, end};
    std::array<std::int64_t, 3> squares{};
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{};
    for (auto it = begin; it != end; ++it) {
        for (int p = 0; p < 3; ++p) {
            const int v = primary(*it, p);
            box.sum[p] += v;
            squares[p] += std::int64_t{v} * v;
            low[p] = std::min(low[p], v);
            high[p] = std::max(high[p], v);
        }
    }
    const auto n = static_cast<double>(end - begin);
    double widest = -1.0;
    for (int p = 0; p < 3; ++p) {
        const auto sum = static_cast<double>(box.sum[p]);
        const double spread = static_cast<double>(squares[p]) - sum * sum / n;
        box.spread += spread;
        // Which boxes can split is read off the range, not the rounded spread.
        if (high[p] > low[p] && spread > widest) {
            widest = spread;
            box.widest = p;
        }
    }
    return box;
}

// Splits at the median of the box's widest primary, by value, so a colour
// never lands in both halves; both hold samples, as that primary spreads.
Iterator splitPoint(const Box& box) {
    const int p = box.widest;
    const Iterator middle = box.begin + (box.end - box.begin) / 2;
    std::nth_element(box.begin, middle, box.end,
                     [p](QRgb a, QRgb b) { return primary(a, p) < primary(b, p); });
    const int median = primary(*middle, p);
    const Iterator split =
        std::partition(box.begin, box.end, [&](QRgb c) { return primary(c, p) < median; });
    if (split != box.begin) {
        return split;
    }
    // The median is the smallest value: it goes below.
    return std::partition(box.begin, box.end, [&](QRgb c) { return primary(c, p) <= median; });
}

QRgb meanOf(const Box& box) {
    const std::int64_t n = box.end - box.begin;
    std::array<int, 3> mean{};
    for (int p = 0; p < 3; ++p) {
        mean[p] = static_cast<int>((box.sum[p] + n / 2) / n);
    }
    return qRgb(mean[0], mean[1], mean[2]);
}

} // namespace

std::vector<QRgb> medianCut(std::vector<QRgb> samples, std::size_t count) {
    if (samples.empty() || count == 0) {
        return {};
    }
    std::vector<Box> boxes{makeBox(samples.begin(), samples.end())};
    while (boxes.size() < count) {
        const auto most =
            std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
                return (a.widest < 0 ? -1.0 : a.spread) < (b.widest < 0 ? -1.0 : b.spread);
            });
        if (most->widest < 0) {
            break; // every box holds one colour
        }
        const Iterator split = splitPoint(*most);
        const Iterator end = most->end;
        *most = makeBox(most->begin, split);
        boxes.push_back(makeBox(split, end));
    }
    std::vector<QRgb> colours;
    colours.reserve(boxes.size());
    for (const Box& box : boxes) {
        colours.push_back(meanOf(box));
    }
    return colours;
}

} // namespace kaleido
