/*
 * Writes a frame as SVG text: a background, then the faces in the frame's drawing order, so later
 * ones cover earlier ones. Both frameToSvg overloads end in svgOf, where a null face map means a
 * plain drawing. With a map, each picture is defined once under an id, and the faces that show it
 * refer to that id through a clip and a matrix.
 */
#include "textformats.h"

#include <array>
#include <cstdio>
#include <optional>

namespace kaleido {
namespace {

// The lowest byte is red, the reverse of QRgb: 0xFF8040 becomes "#4080ff". The text is seven
// characters, so with its terminator it just fills the buffer.
std::string hexColour(std::uint32_t colour) {
    std::array<char, 8> buf{};
    std::snprintf(buf.data(), buf.size(), "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return buf.data();
}

// Writes corners as "x,y" pairs with a space between them, such as "10,20 30,40".
void appendPoints(std::string& out, const DrawnFace& d) {
    for (std::int32_t k = 0; k < d.cornerCount; ++k) {
        if (k > 0) {
            out += ' ';
        }
        out += std::to_string(d.corners[k].x);
        out += ',';
        out += std::to_string(d.corners[k].y);
    }
}

void appendPolygon(std::string& out, const DrawnFace& d, std::string_view attributes) {
    out += "<polygon points=\"";
    appendPoints(out, d);
    out += "\" ";
    out += attributes;
    out += "/>\n";
}

// The one source of picture ids, so that a definition and its uses cannot drift apart.
std::string pictureId(std::int32_t picture) {
    return "picture-" + std::to_string(picture);
}

// With preserveAspectRatio off, the image fills exactly its pixel size, the space the face
// matrices start from.
void appendPictureDefinitions(std::string& out, std::span<const SvgPicture> pictures) {
    out += "<defs>\n";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const SvgPicture& p = pictures[i];
        out += "<image id=\"" + pictureId(static_cast<std::int32_t>(i)) +
               "\" x=\"0\" y=\"0\" width=\"" + std::to_string(p.width) + "\" height=\"" +
               std::to_string(p.height) +
               "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,";
        out += p.pngBase64;
        out += "\"/>\n";
    }
    out += "</defs>\n";
}

// The shade under the picture, for what its clip leaves out at the rim; the
// clip in the coordinates of the face, outside the picture's own transform.
void appendPicturedFace(std::string& out, const DrawnFace& d, std::int32_t position,
                        std::int32_t picture, const PictureAffine& map) {
    // Named by the place in the drawing order, which differs for each face drawn and so keeps clip
    // ids unique.
    const std::string clip = "face-" + std::to_string(position);
    appendPolygon(out, d, "fill=\"" + hexColour(fillColour(d.shade)) + "\" stroke=\"none\"");
    out += "<clipPath id=\"" + clip + "\">";
    out += "<polygon points=\"";
    appendPoints(out, d);
    out += "\"/></clipPath>\n";
    // SVG reads the six numbers column by column: x' = xx * x + yx * y + dx and y' = xy * x + yy *
    // y + dy. Swapping xy and yx would shear or turn the picture the wrong way.
    out += "<g clip-path=\"url(#" + clip + ")\"><use xlink:href=\"#" + pictureId(picture) +
           "\" transform=\"matrix(" + shortestDouble(map.xx) + " " + shortestDouble(map.xy) + " " +
           shortestDouble(map.yx) + " " + shortestDouble(map.yy) + " " + shortestDouble(map.dx) +
           " " + shortestDouble(map.dy) + ")\"/></g>\n";
    // The outline comes last, with the stroke inherited from the enclosing group; drawn earlier,
    // its inner half would lie under the picture.
    appendPolygon(out, d, "fill=\"none\"");
}

std::string svgOf(const Frame& frame, std::span<const SvgPicture> pictures,
                  const FacePictures* faces) {
    const std::string w = std::to_string(frame.width);
    const std::string h = std::to_string(frame.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    // The prefix is declared only when pictures may use xlink:href, so a plain drawing's text
    // stays free of it.
    if (faces != nullptr) {
        out += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    }
    out += " version=\"1.1\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " +
           h + "\">\n";
    if (faces != nullptr) {
        appendPictureDefinitions(out, pictures);
    }
    // Stands before the group, so it gets neither the outline stroke nor the half-pixel shift.
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" +
           hexColour(BackgroundColour) + "\"/>\n";
    // Half a pixel across, so a one-pixel line covers the pixels of its corners.
    out += "<g stroke=\"" + hexColour(OutlineColour) +
           "\" stroke-width=\"1\" stroke-linejoin=\"miter\" transform=\"translate(0.5 0.5)\">\n";
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const DrawnFace& d = frame.faces[i];
        // The range check comes before the lookup, as the face number indexes the map directly; a
        // face outside it is drawn plain.
        if (faces != nullptr && d.face >= 0 && d.face < ModelCapacity) {
            const FacePicture& piece = faces->faces[static_cast<std::size_t>(d.face)];
            const std::optional<PictureAffine> map = pictureToFace(d, piece);
            // A negative picture number turns into a huge unsigned one and fails this test, so the
            // face falls through to its plain fill.
            if (map && static_cast<std::size_t>(piece.picture) < pictures.size()) {
                appendPicturedFace(out, d, i, piece.picture, *map);
                continue;
            }
        }
        appendPolygon(out, d, "fill=\"" + hexColour(fillColour(d.shade)) + "\"");
    }
    out += "</g>\n</svg>\n";
    return out;
}

} // namespace

std::string frameToSvg(const Frame& frame) {
    return svgOf(frame, {}, nullptr);
}

std::string frameToSvg(const Frame& frame, std::span<const SvgPicture> pictures,
                       const FacePictures& faces) {
    return svgOf(frame, pictures, &faces);
}

} // namespace kaleido
