#pragma once
// The window's "Tetraederzahl" field for each ring: the counts it steps
// through and clamps to, and whether the ring's line for a count without a
// ring says "even". The classic ring keeps the field of its design; the
// others offer the counts their models build. Plain C++.

#include "ringmodel.h"

#include <cstdint>

namespace kaleido {

struct RingCountField {
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t step;
    bool evenOnly; // the ring has no odd counts
};

constexpr RingCountField ringCountField(RingModel ring) {
    switch (ring) {
    case RingModel::Classic:
        return {6, 20, 2, true};
    case RingModel::Rigid:
        return {6, 22, 2, true};
    case RingModel::Moebius:
        return {7, 22, 1, false};
    }
    return {6, 20, 2, true};
}

} // namespace kaleido
