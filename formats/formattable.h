#pragma once
// The output formats, one row each: the extension a file name asks for one
// by, what the file holds, how it is written, and the words for it. The
// exporter, the window and the runs read these rows; a new format is its
// encoder and one more row in formattable.cpp.

#include "netpage.h"
#include "papernet.h"

#include <QByteArray>
#include <QImage>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

struct Scene;

// In the order of the format table's rows.
enum class OutputFormat { Png, Gif, Svg, Json, Obj, Pdf, ThreeMf, Stl, Glb };

// What a file of the format holds.
enum class FormatKind {
    Picture, // one picture of the ring (or its mesh), as -o writes without --net
    Run,     // a run of pictures in one file of its own
    NetOnly, // the paper net and nothing else
    Print,   // the ring to print in 3D, its links rigid (printmesh.h)
    Motion,  // the ring in 3D: one pose, or a run as its animation, in one file (gltfexport.h)
};

// What a net's writer is handed: the net laid out, its pages described
// (when the format draws them) and the pictures they show.
struct NetFileInput {
    const PaperNet& net;
    const std::vector<NetPage>& pages;
    std::span<const QImage> pictures;
    std::optional<std::int64_t> createdAt; // seconds since 1970 UTC; absent: now
};

struct FormatFacts {
    OutputFormat format;
    std::string_view extension; // lower case, without the dot
    std::string_view title;     // in messages: "a PNG needs ..."
    FormatKind kind;
    bool pixels;         // made of pixels: it needs a surface of at least 1x1
    bool fonts;          // its writers may lay out text in the toolkit's fonts
    bool embedsPictures; // holds its own copies of the pictures, made once for a run
    // A run's frame at the most, per pixel of the surface; 0 for a text
    // format, which does not grow with it.
    std::int64_t frameBytesPerPixel;
    // The window's "Bild speichern …" filter, German; null where it offers none.
    const char* dialogFilter;
    // One scene's bytes; empty when it could not be made or `stop` was
    // raised. Null for a format that holds no single scene.
    QByteArray (*scene)(const Scene& scene, const std::atomic<bool>* stop);
    // The paper net's bytes, empty when they cannot be written; null for a
    // format that holds no net.
    QByteArray (*net)(const NetFileInput& input);
    bool netPages;               // the net's writer draws the described pages
    int netSheets;               // the net on at most so many sheets; 0: as many as it takes
    std::string_view netFailure; // why the net's bytes are empty
};

// Every format, in the order --help and the messages list them.
std::span<const FormatFacts> formatTable();
const FormatFacts& formatFacts(OutputFormat format);

// The format a file name asks for, by its extension (case-insensitive);
// "-", standard output, takes the JSON.
std::optional<OutputFormat> formatForPath(std::string_view path);

// The extensions formatForPath knows, in lower case.
std::vector<std::string_view> outputExtensions();

} // namespace kaleido
