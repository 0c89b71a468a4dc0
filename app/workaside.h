#pragma once
// Work that can take seconds (reading large pictures) run on a thread of its
// own, while the window's loop runs on without the user's input under a busy
// cursor: the window keeps painting and input comes again once it is done.

#include <functional>

namespace kaleido {

// Returns once `work` has run.
void runAside(const std::function<void()>& work);

} // namespace kaleido
