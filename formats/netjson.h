#pragma once
// The paper net as JSON, for programs that cut or check it.

#include "papernet.h"

#include <string>

namespace kaleido {

// {"unit": "mm", "paper": {...}, "scale": .., "pages": .., "triangles": [..],
// "tabs": [..], "folds": [..], "cuts": [..]}, numbers in their shortest round-trip form;
// empty when a number is not finite, which no file may hold.
std::string netToJson(const PaperNet& net);

} // namespace kaleido
