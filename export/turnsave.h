#pragma once
// A run of pictures that is saved whole or not at all, for a caller that can
// stop it at any time (the window's "Animation speichern …"). A GIF is one
// file and is committed only when complete. Numbered files are first written
// into a hidden folder beside their place and moved there only when every one
// of them is done, so a stopped or failed run leaves none of them behind.

#include "turnexport.h"

#include <optional>

namespace kaleido {

// `pictures` as for runTurn.
std::optional<ExportFailure> runTurnWhole(const ExportRequest& request,
                                          const TurnRunControl& control,
                                          const ScenePictures* pictures = nullptr);

} // namespace kaleido
