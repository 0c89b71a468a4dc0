#pragma once
// How much memory the frames of a run may take: what the system can give,
// what a thread takes, and how many frames can be in flight at once.

#include <cstdint>

namespace kaleido {

// The memory the system can give without swapping, as far as it says, and
// no more than the process's own limits (ulimit -v, -d) leave it.
std::int64_t availableMemoryBytes();

// What one more thread takes: its stack and, where the address space is
// limited, the malloc arena the C library reserves for it.
std::int64_t threadReservationBytes();

// How many of `wanted` threads fit into half of `available`, each with its
// stack and its frames in flight; at least one.
int threadsWithin(std::int64_t perFrame, std::int64_t available, std::int64_t stack, int wanted);

// How many frames may be made at once: enough to keep `threads` busy, within
// half of `available` so the rest of the system keeps room. 0 when a single
// frame does not fit into `available` at all.
int framesInFlight(std::int64_t perFrame, std::int64_t available, int threads);

} // namespace kaleido
