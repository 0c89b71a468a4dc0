/*
 * Holds the constant table that ties each output format to its extension, its properties and its
 * writer functions, and the lookups over it. Callers either take the row of a known format or let
 * a file name choose one, then call through the row's function pointers, which may be null. The
 * small adapters give the net writers the one signature the table needs. Everything is constant
 * data, so the lookups may be called from several threads in any order.
 */
#include "formattable.h"

#include "encodescene.h"
#include "keyedrows.h"
#include "netjson.h"
#include "netpdf.h"
#include "netsvg.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kaleido {
namespace {

// A 32-bit picture, plus room for its encoded copy (PNG or GIF, seldom more
// than the picture) and, for a GIF, the frame before it as indices.
constexpr std::int64_t PngBytesPerPixel = 8;
// For a surface of 1000x1000 this counts 12 MB a frame, where the PNG row counts 8 MB.
constexpr std::int64_t GifBytesPerPixel = 12;

constexpr std::string_view NotFinite = "the net's measures are not finite numbers";

QByteArray netJson(const NetFileInput& input) {
    return toBytes(netToJson(input.net));
}

// Only the first page is drawn, which is why the SVG row limits the net to one sheet. The pages
// must not be empty, since front() of an empty vector is undefined.
QByteArray netSvg(const NetFileInput& input) {
    return toBytes(netPageToSvg(input.pages.front(), input.pictures));
}

QByteArray netPdf(const NetFileInput& input) {
    return netToPdf(input.pages, input.pictures, input.createdAt);
}

using Kind = FormatKind;

// The rows must stand in the order of OutputFormat; the static_assert below stops the build
// otherwise. Fields are given by position, so a new field in FormatFacts has to be added at the
// same place in each row.
constexpr std::array<FormatFacts, 9> Table{{
    {OutputFormat::Png,
     "png",
     "PNG",
     Kind::Picture,
     true,
     true,
     false,
     PngBytesPerPixel,
     "PNG-Bild (*.png)",
     encodePngScene,
     nullptr,
     false,
     0,
     {}},
    {OutputFormat::Gif,
     "gif",
     "GIF",
     Kind::Run,
     true,
     true,
     false,
     GifBytesPerPixel,
     nullptr,
     nullptr,
     nullptr,
     false,
     0,
     {}},
    {OutputFormat::Svg, "svg", "SVG", Kind::Picture, false, true, true, 0, "SVG-Grafik (*.svg)",
     encodeSvgScene, netSvg, true, 1, NotFinite},
    {OutputFormat::Json, "json", "JSON", Kind::Picture, false, false, false, 0,
     "JSON-Daten (*.json)", encodeJsonScene, netJson, false, 0, NotFinite},
    {OutputFormat::Obj,
     "obj",
     "OBJ",
     Kind::Picture,
     false,
     true,
     false,
     0,
     "OBJ-Modell (*.obj)",
     encodeObjScene,
     nullptr,
     false,
     0,
     {}},
    {OutputFormat::Pdf, "pdf", "PDF", Kind::NetOnly, false, true, false, 0, nullptr, nullptr,
     netPdf, true, 0, "the PDF could not be made"},
    {OutputFormat::ThreeMf,
     "3mf",
     "3MF",
     Kind::Print,
     false,
     true,
     false,
     0,
     nullptr,
     nullptr,
     nullptr,
     false,
     0,
     {}},
    {OutputFormat::Stl,
     "stl",
     "STL",
     Kind::Print,
     false,
     true,
     false,
     0,
     nullptr,
     nullptr,
     nullptr,
     false,
     0,
     {}},
    {OutputFormat::Glb,
     "glb",
     "GLB",
     Kind::Motion,
     false,
     false,
     false,
     0,
     "glTF-3D-Modell (*.glb)",
     nullptr,
     nullptr,
     false,
     0,
     {}},
}};

// A format finds its row at once.
static_assert(rowsInKeyOrder(Table, &FormatFacts::format));

} // namespace

std::span<const FormatFacts> formatTable() {
    return Table;
}

// The reference points into the constant table, so it stays valid for the whole run.
const FormatFacts& formatFacts(OutputFormat format) {
    return rowOf(Table, format);
}

std::vector<std::string_view> outputExtensions() {
    std::vector<std::string_view> names;
    for (const FormatFacts& facts : Table) {
        names.push_back(facts.extension);
    }
    return names;
}

// The last extension alone decides: "ring.svg.PNG" gives the PNG row, while "ring." leaves an
// empty extension that matches none.
std::optional<OutputFormat> formatForPath(std::string_view path) {
    if (path == "-") {
        return OutputFormat::Json;
    }
    // A dot in a folder name does not count: in "v1.2/ring" the dot is at 2 and the slash at 4, so
    // there is no extension. Both kinds of slash separate on every platform.
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string ext(path.substr(dot + 1));
    // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
    // outside ASCII can have as plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const FormatFacts& facts : Table) {
        if (ext == facts.extension) {
            return facts.format;
        }
    }
    return std::nullopt;
}

} // namespace kaleido
