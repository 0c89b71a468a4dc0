#pragma once
// How many threads can run at once: the processors this process may run
// on, fewer than the machine's where it is bound to some (taskset, a
// container's CPU set), since threads beyond them only wait for each other.

namespace kaleido {

// At least 1.
unsigned processorsOurs();

} // namespace kaleido
