#pragma once
// The part of a bounded read that is the same on every system, once the
// system's side has opened the file and found that it holds bytes: the
// first bytes judged, the size checked, the rest read up to the limit,
// whole or a piece at a time.

#include "boundedread.h"

#include <functional>
#include <memory>
#include <optional>

namespace kaleido {

struct OpenedFile {
    // Up to `size` bytes into `out`, waiting for them as long as no stop
    // comes: the count read (0 at the end), -1 with `error` set, or -2 when
    // stopped.
    std::function<long(unsigned char* out, std::size_t size, int& error)> readSome;
    // Known for a plain file; a stream's is not.
    std::optional<std::int64_t> size;
    // Closes the file when the last copy goes.
    std::shared_ptr<void> handle;
};

// The system's side: `file` is set when `outcome` is Read.
struct Opening {
    BoundedRead::Outcome outcome = BoundedRead::Outcome::Unreadable;
    int error = 0;
    OpenedFile file;
};

Opening openForReading(const std::string& path, const std::atomic<bool>* stop);

bool stopRaised(const std::atomic<bool>* stop);

BoundedRead failedRead(BoundedRead::Outcome outcome, int error = 0);

} // namespace kaleido
