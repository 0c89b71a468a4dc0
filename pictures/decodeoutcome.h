#pragma once
// How reading a PNG or a JPEG ended: the readers' results share it, so the
// loader words every ending once for both.

namespace kaleido {

enum class DecodeOutcome {
    Decoded,
    Damaged,
    TooLarge,
    NoPixels,
    OverBudget,
    NoMemory,
    Stopped,
    Unread
};

} // namespace kaleido
