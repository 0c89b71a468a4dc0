#pragma once
// A run of pictures that is saved whole or not at all, for a caller that can
// stop it at any time (the window's "Animation speichern …"). A GIF is one
// file and is committed only when complete. Numbered files are first written
// into a hidden folder beside their place and moved there only when every one
// of them is done, so a stopped or failed run leaves none of them behind.

#include "options.h"
#include "turnexport.h"

#include <iosfwd>

namespace kaleido {

int exportTurnWhole(const ExportRequest& request, std::ostream& err, const TurnRunControl& control);

} // namespace kaleido
