#pragma once
// The exporter's text formats, each a pure function of the scene.

#include "scene.h"

#include <string>

namespace kaleido {

// The settings, the untilted model and the frame as one JSON object; every
// double in the shortest form that reads back to the same double.
std::string sceneToJson(const Scene& scene);

// The mesh: the 2n computed vertices and every face, the wrap-around copies
// folded back onto the vertices they copy, windings as in the face table.
std::string sceneToObj(const Scene& scene);

// The frame's faces as polygons in drawing order on a white background.
std::string frameToSvg(const Frame& frame);

// Shortest round-trip text of a double.
std::string shortestDouble(double value);

} // namespace kaleido
