#pragma once
// The settings of one picture, as the window shows it and the exporter's
// options set them. Plain C++: the scene records the settings, the text
// formats write them out.

#include "ringmodel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

// A picture to lay onto the faces that look at the viewer at `turn`
// (facepictures.h); `path` as the user gave it, UTF-8.
struct PictureChoice {
    std::string path;
    std::int32_t turn = 0;
    friend bool operator==(const PictureChoice&, const PictureChoice&) = default;
};

// The window's start picture at its design size.
struct ExportSettings {
    std::int32_t count = 12;
    std::int32_t elevation = 60;
    std::int32_t edge = 120;
    std::int32_t turn = 0;
    std::int32_t zoom = 0; // clicks of "Zoom in"; negative for "Zoom out"
    std::int32_t width = 793;
    std::int32_t height = 669;
    // The zoom divisor itself, as the window holds it after any clicks;
    // when given it takes the place of `zoom`.
    std::optional<double> scale;
    // Device pixels per pixel of the window: width and height are then
    // device pixels, and the projection divides by scale / pixelRatio.
    double pixelRatio = 1.0;
    // Which ring the tetrahedra make (ringmodel.h).
    RingModel ring = DefaultRing;
    // At most MaxPictures, a later one winning where they share faces.
    std::vector<PictureChoice> pictures;
};

} // namespace kaleido
