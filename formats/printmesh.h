#pragma once
// The printed ring's links to the bytes of a file: a 3MF package (one
// object per link, named "Glied 1", ... in ring order, millimetres) or a
// binary STL (all links, each a closed shell). Plain C++ but for the zip.

#include "solid.h"

#include <optional>
#include <string>
#include <vector>

namespace kaleido {

// Empty, with `error` set, for a mesh with a coordinate that is not a
// finite number, or when the zip cannot be made.
std::optional<std::string> linksTo3mf(const std::vector<Mesh>& links, std::string& error);
std::optional<std::string> linksToStl(const std::vector<Mesh>& links, std::string& error);

// The 3MF's model part alone, the XML inside the package.
std::string modelXml(const std::vector<Mesh>& links);

} // namespace kaleido
