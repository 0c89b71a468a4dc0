#pragma once
// A glTF document as the bytes of a binary glTF file (.glb): a 12-byte
// header, the JSON chunk padded with spaces and the binary chunk padded with
// zeros, each to 4 bytes; all numbers little-endian, every accessor starting
// on 4 bytes. The same document gives the same bytes on every system.

#include "gltfdocument.h"

#include <string>

namespace kaleido {

std::string encodeGlb(const GltfDocument& document);

} // namespace kaleido
