/*
 * Maps an output path to its format by the extension, ignoring case. One table serves both the
 * lookup and the list of extensions, so a format added there is at once recognised and listed.
 */
#include "picturesettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace kaleido {
namespace {

// Names stand in lower case and without the dot, as the lookup compares them.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 8> Formats{{
    {"png", OutputFormat::Png},
    {"gif", OutputFormat::Gif},
    {"svg", OutputFormat::Svg},
    {"json", OutputFormat::Json},
    {"obj", OutputFormat::Obj},
    {"pdf", OutputFormat::Pdf},
    {"3mf", OutputFormat::ThreeMf},
    {"stl", OutputFormat::Stl},
}};

} // namespace

std::vector<std::string_view> outputExtensions() {
    std::vector<std::string_view> names;
    for (const auto& entry : Formats) {
        names.push_back(entry.first);
    }
    return names;
}

std::optional<OutputFormat> formatForPath(std::string_view path) {
    if (path == "-") {
        return OutputFormat::Json;
    }
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: in "out.d/ring" the dot is at 3 and the
    // slash at 5, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string ext(path.substr(dot + 1));
    // tolower is undefined for negative values, which a plain char above 127 may be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, format] : Formats) {
        if (ext == name) {
            return format;
        }
    }
    return std::nullopt;
}

} // namespace kaleido
