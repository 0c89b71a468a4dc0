#pragma once
// One tick of the turning animation. Upwards ("rückwärts drehen" ticked)
// 360 wraps to 1; downwards anything below 0 wraps to 359. The result is
// what the turning-angle control holds after the write, which clamps it into
// 0..360. Each direction takes 360 ticks per turn and shows no angle twice.

#include <algorithm>
#include <cstdint>

namespace kaleido {

inline constexpr std::int32_t TurnMin = 0;
inline constexpr std::int32_t TurnMax = 360;

constexpr std::int32_t nextTurnAngle(std::int32_t current, bool upwards) {
    // 64 bits: the control can hold any 32-bit value, and +-1 must not overflow.
    std::int64_t v = upwards ? std::int64_t{current} + 1 : std::int64_t{current} - 1;
    if (upwards && v > TurnMax) {
        v = 1;
    } else if (!upwards && v < 0) {
        v = 359;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, TurnMin, TurnMax));
}

} // namespace kaleido
