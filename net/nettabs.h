#pragma once
// The paper net's tabs as things to draw, with their numbers: a tab grey, a
// closing tab (glued onto a face's printed side, where it stays in sight)
// with the print of the face it covers, mapped as there; each number on its
// tab and near the edge of the face the tab goes under, small on a picture
// and on a light plate there. Plain C++, as netpage.h.

#include "netpage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kaleido {

// What a triangle of the net shows: its blue, or a piece of a picture.
struct FacePrint {
    std::uint32_t colour = 0;
    std::optional<NetPicturePiece> picture;
};

// `prints` by index into net.triangles.
void drawTabs(std::vector<NetPage>& pages, const PaperNet& net,
              const std::vector<FacePrint>& prints, const TextWidth& measure);

} // namespace kaleido
