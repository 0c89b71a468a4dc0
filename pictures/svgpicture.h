#pragma once
// A picture as an SVG embeds it. Made once for a run of SVG files
// (scenepictures.h keeps it) and written by the SVG text (textformats.h).

#include <cstdint>
#include <string>

namespace kaleido {

// Its size and its pixels as PNG in base64.
struct SvgPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string pngBase64;
};

} // namespace kaleido
