/*
 * Turns a composed scene into text: JSON with the settings, the built model and the drawn frame,
 * or an OBJ with the mesh alone under a comment line of options. The JSON helpers each write one
 * complete object, so sceneToJson sets the key before calling them. The OBJ path builds its string
 * directly and folds wrap-around vertices back onto the originals. Number and string formatting
 * are separate functions that keep no state.
 */
#include "textformats.h"

#include "jsonwriter.h"
#include "ringmodel.h"

#include <array>
#include <charconv>
#include <vector>

namespace kaleido {
namespace {

void writeSettings(JsonWriter& j, const Scene& scene) {
    const ExportSettings& s = scene.settings;
    j.beginObject();
    if (const std::string_view name = ringName(s.ring); !name.empty()) {
        j.key("ring");
        j.text(name);
    }
    // The ring's derived numbers are asked for only when it supports this count.
    if (ringSupports(s.ring, s.count)) {
        for (const RingNumber& number : ringFacts(s.ring).numbers) {
            j.member(number.key, number.value(s.count));
        }
    }
    j.member("count", s.count);
    // Written only when clamping changed the count, so its presence tells a reader that the model
    // differs from the request.
    if (scene.countUsed != s.count) {
        j.member("countUsed", scene.countUsed);
    }
    j.member("elevation", s.elevation);
    j.member("edge", s.edge);
    j.member("turn", s.turn);
    j.member("zoom", s.zoom);
    // Taken from the scene, since the settings' own scale is optional and may hold no value.
    j.member("scale", scene.scale);
    j.member("width", s.width);
    j.member("height", s.height);
    if (s.pixelRatio != 1.0) {
        j.member("pixelRatio", s.pixelRatio);
    }
    if (!s.pictures.empty()) {
        j.key("pictures");
        j.beginArray();
        for (const PictureChoice& picture : s.pictures) {
            j.beginObject();
            j.key("path");
            j.string(picture.path);
            j.member("turn", picture.turn);
            j.endObject();
        }
        j.endArray();
    }
    j.endObject();
}

void writeModel(JsonWriter& j, const KaleidoModel& m) {
    j.beginObject();
    j.member("vertexCount", m.VertexCount);
    j.member("faceCount", m.FaceCount);
    j.member("turnAngle", m.TurnAngle);
    j.lineBreak();
    j.key("vertices");
    j.beginArray();
    // Nine entries beyond VertexCount are written too, because faces may refer to the wrap-around
    // copies there; a reader can then use the face indices as they stand.
    for (std::int32_t i = 0; i < m.VertexCount + 9; ++i) {
        j.point(m.Vertices[i]);
    }
    j.endArray();
    j.lineBreak();
    j.key("faces");
    j.beginArray();
    for (std::int32_t i = 0; i < m.FaceCount; ++i) {
        j.beginArray();
        j.value(m.Faces[i].A);
        j.value(m.Faces[i].B);
        j.value(m.Faces[i].C);
        j.endArray();
    }
    j.endArray();
    j.lineBreak();
    j.key("probes");
    j.beginArray();
    // One triple per face, in the order of the faces array, so the same index links the two.
    for (std::int32_t i = 0; i < m.FaceCount; ++i) {
        j.beginArray();
        j.point(m.ProbeA[i]);
        j.point(m.ProbeB[i]);
        j.point(m.ProbeC[i]);
        j.endArray();
    }
    j.endArray();
    j.endObject();
}

void writeFrame(JsonWriter& j, const Frame& f) {
    j.beginObject();
    j.member("width", f.width);
    j.member("height", f.height);
    j.lineBreak();
    j.key("faces");
    j.beginArray();
    for (std::int32_t i = 0; i < f.drawnCount; ++i) {
        const DrawnFace& d = f.faces[i];
        j.beginObject();
        j.member("position", d.position);
        j.member("face", d.face);
        j.member("shade", d.shade);
        j.key("points");
        j.beginArray();
        // The number of corners varies from face to face, so it is read from each one and not
        // taken as three.
        for (std::int32_t k = 0; k < d.cornerCount; ++k) {
            j.beginArray();
            j.value(d.corners[k].x);
            j.value(d.corners[k].y);
            j.endArray();
        }
        j.endArray();
        if (d.clipped) {
            j.member("clipped", true);
        }
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

} // namespace

// Without a precision, to_chars gives the shortest digits that read back as the same double,
// whatever the locale. The longest such text has 24 characters, so 32 are enough.
std::string shortestDouble(double value) {
    std::array<char, 32> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), result.ptr);
}

std::string sceneToJson(const Scene& scene) {
    JsonWriter j;
    j.beginObject();
    j.key("settings");
    writeSettings(j, scene);
    j.lineBreak();
    j.key("model");
    writeModel(j, scene.model);
    j.lineBreak();
    j.key("frame");
    writeFrame(j, scene.frame);
    j.endObject();
    return j.take() + "\n";
}

std::string sceneToObj(const Scene& scene) {
    const ExportSettings& s = scene.settings;
    const KaleidoModel& m = scene.model;
    // The view settings do not shape the mesh but say where it came from.
    std::string out =
        std::string("# kaleidozyklus-export") + std::string(ringFacts(s.ring).options) +
        " --count " + std::to_string(s.count) + " --elevation " + std::to_string(s.elevation) +
        " --edge " + std::to_string(s.edge) + " --turn " + std::to_string(s.turn) + " --zoom " +
        std::to_string(s.zoom) +
        (s.scale ? " --scale " + shortestDouble(*s.scale) : std::string()) + " --size " +
        std::to_string(s.width) + "x" + std::to_string(s.height) +
        (s.pixelRatio != 1.0 ? " --pixel-ratio " + shortestDouble(s.pixelRatio) : std::string()) +
        " (tetrahedra built: " + std::to_string(scene.countUsed) + ")\n";
    // Only the real vertices are listed, without the copies the JSON includes, so face indices
    // have to be mapped below.
    for (std::int32_t i = 0; i < m.VertexCount; ++i) {
        const TPoint3D& p = m.Vertices[i];
        out += "v " + shortestDouble(p.x) + " " + shortestDouble(p.y) + " " + shortestDouble(p.z) +
               "\n";
    }
    // A wrap-around copy names the vertex it holds.
    const auto index = [&](std::int32_t k) {
        // When the ring closes reversed, the copies stand for the first vertices with each pair
        // swapped. With 24 vertices, 24 becomes 0 ^ 1 = 1, written as 2, and 25 becomes 0, written
        // as 1. Otherwise the remainder alone maps 24 to 0, written as 1. The added 1 is there
        // because OBJ counts from 1.
        const std::int32_t held =
            k < m.VertexCount || !m.ClosesReversed ? k : (k - m.VertexCount) ^ 1;
        return std::to_string(held % m.VertexCount + 1);
    };
    for (std::int32_t j = 0; j < m.FaceCount; ++j) {
        const TFace& f = m.Faces[j];
        out += "f " + index(f.A) + " " + index(f.B) + " " + index(f.C) + "\n";
    }
    return out;
}

// Returns the text quoted and escaped. Valid UTF-8 passes through unchanged, and bytes that form
// no valid sequence become replacement characters, so the result is valid JSON text for any input.
std::string jsonString(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = "\"";
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = byteAt(i);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x20) {
            out += "\\u00";
            out += Hex[c >> 4];
            out += Hex[c & 0xF];
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole sequence, neither overlong nor a surrogate nor past U+10FFFF.
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        // The bound on i + length is tested before any following byte is read, so a sequence cut
        // off by the end of the text is refused without reading past it.
        bool valid = length >= 2 && c <= 0xF4 && i + length <= text.size();
        // The mask strips the length bits from the lead byte: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. For C3 A9 this leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = c & (0x7Fu >> length);
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (byteAt(i + k) & 0xC0) == 0x80;
            code = (code << 6) | (byteAt(i + k) & 0x3Fu);
        }
        // Indexed by length, the lowest code that needs that many bytes. C0 AF decodes to 0x2F,
        // below 0x80, and is refused as overlong.
        static constexpr std::uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= Smallest[length] && code <= 0x10FFFF &&
                (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            out += "\\ufffd";
            // Moves on by one byte only, so a valid character right after a broken lead byte is
            // not swallowed. A sequence cut short after two bytes, such as E2 82 at the end,
            // therefore gives two replacement characters.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
    return out;
}

} // namespace kaleido
