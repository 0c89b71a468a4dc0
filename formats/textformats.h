#pragma once
// The exporter's text formats, each a pure function of the scene.

#include "facepictures.h"
#include "scene.h"
#include "svgpicture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kaleido {

// The settings, the untilted model and the frame as one JSON object; every
// double in the shortest form that reads back to the same double.
std::string sceneToJson(const Scene& scene);

// The mesh: the 2n computed vertices and every face, the wrap-around copies
// folded back onto the vertices they copy, windings as in the face table.
std::string sceneToObj(const Scene& scene);

// The frame's faces as polygons in drawing order on a white background.
std::string frameToSvg(const Frame& frame);

// The same with the pictures on the faces that carry them (`faces` as for
// the painter): each picture embedded once, and each face that shows one a
// clipped, affinely mapped use of it between its shade and its outline.
std::string frameToSvg(const Frame& frame, std::span<const SvgPicture> pictures,
                       const FacePictures& faces);

// `text` as a JSON string, quotes included; bytes that are no UTF-8 become
// U+FFFD.
std::string jsonString(std::string_view text);

// Shortest round-trip text of a double.
std::string shortestDouble(double value);

} // namespace kaleido
