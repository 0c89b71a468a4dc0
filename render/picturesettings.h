#pragma once
// The settings of one picture, as the window shows it and the exporter's
// options set them, and the formats a picture can be written in, known by
// the file name's extension. Plain C++: the scene records the settings, the
// text formats write them out.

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

// A PDF holds only the paper net (netpdf.h); a 3MF and an STL only the
// printed ring (printmesh.h).
enum class OutputFormat { Png, Svg, Json, Obj, Gif, Pdf, ThreeMf, Stl };

// The format a file name asks for, by its extension (case-insensitive);
// "-", standard output, takes the JSON.
std::optional<OutputFormat> formatForPath(std::string_view path);

// The extensions formatForPath knows, in lower case.
std::vector<std::string_view> outputExtensions();

} // namespace kaleido
