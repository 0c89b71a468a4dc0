#pragma once
// What the wheel and a drag on the drawing surface amount to, in whole steps.
// Plain C++: the parts of a gesture that do not make a whole step are kept
// for the next event, so slow, fine movements add up exactly.

#include <cstdint>

namespace kaleido {

// One notch of an ordinary wheel: 15 degrees, in eighths of a degree.
inline constexpr int WheelUnitsPerClick = 120;
// A drag turns the ring or tilts the view by one degree per this many pixels.
inline constexpr int DragPixelsPerDegree = 3;

// Whole clicks in a stream of wheel deltas; high-resolution wheels and
// touchpads send fractions of a notch.
class WheelClicks {
public:
    // The clicks this delta completes: positive away from the user.
    int add(int delta) {
        m_pending += delta;
        const std::int64_t clicks = m_pending / WheelUnitsPerClick; // towards zero
        m_pending -= clicks * WheelUnitsPerClick;
        return static_cast<int>(clicks);
    }
    void reset() { m_pending = 0; }

private:
    std::int64_t m_pending = 0;
};

// Whole degrees of one axis of a drag, measured from where it started, so
// that the sum of the steps always follows the pointer's distance.
class DragAxis {
public:
    void start(int position) {
        m_origin = position;
        m_applied = 0;
    }
    // The degrees to apply now for the pointer at `position`.
    int moveTo(int position) {
        const std::int64_t moved = std::int64_t{position} - m_origin;
        // Towards zero: either way the first degree needs the full distance,
        // so a pointer that trembles by a pixel or two changes nothing.
        const std::int64_t degrees = moved / DragPixelsPerDegree;
        const std::int64_t step = degrees - m_applied;
        m_applied = degrees;
        return static_cast<int>(step);
    }

private:
    int m_origin = 0;
    std::int64_t m_applied = 0;
};

} // namespace kaleido
