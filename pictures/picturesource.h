#pragma once
// Where a picture decoder's bytes come from, a piece at a time: the file
// as it is read (boundedread.h), or bytes already in memory.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>

namespace kaleido {

// Up to `size` bytes into `out`: how many, 0 at the end, -1 when the file
// could not be read on (its reader knows why).
using ReadBytes = std::function<long(unsigned char* out, std::size_t size)>;

// The bytes of `data` in order; `data` must outlive it.
inline ReadBytes readingFrom(std::span<const unsigned char> data) {
    return [data, at = std::size_t{0}](unsigned char* out, std::size_t size) mutable {
        const std::size_t n = std::min(size, data.size() - at);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, out);
        at += n;
        return static_cast<long>(n);
    };
}

} // namespace kaleido
