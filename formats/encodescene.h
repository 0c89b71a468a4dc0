#pragma once
// One scene as the bytes of a file of a given format.

#include "formattable.h"
#include "picturesettings.h"
#include "svgpicture.h"

#include <QByteArray>
#include <QImage>

#include <atomic>
#include <span>
#include <string_view>
#include <vector>

namespace kaleido {

struct Scene;

// The bytes of a PNG, SVG, JSON or OBJ file; empty when the picture of a PNG
// could not be made, or when `stop` was raised meanwhile. A GIF is a run of
// its own and comes out as the JSON.
QByteArray encodeScene(OutputFormat format, const Scene& scene,
                       const std::atomic<bool>* stop = nullptr);

// The rows' writers of one scene (formattable.h).
QByteArray encodePngScene(const Scene& scene, const std::atomic<bool>* stop);
QByteArray encodeSvgScene(const Scene& scene, const std::atomic<bool>* stop);
QByteArray encodeJsonScene(const Scene& scene, const std::atomic<bool>* stop);
QByteArray encodeObjScene(const Scene& scene, const std::atomic<bool>* stop);

// A text format's bytes as every writer hands them on.
QByteArray toBytes(std::string_view text);

// The images as PNG in base64, as the SVG embeds them; throws
// std::bad_alloc when there is no memory to encode one.
std::vector<SvgPicture> svgPictures(std::span<const QImage> images);

} // namespace kaleido
