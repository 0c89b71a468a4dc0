/*
 * Turns a composed scene into text: its settings, model and frame as JSON, its model as a
 * Wavefront OBJ mesh, or its drawn frame as SVG. The JSON path hands one JsonOut from writer to
 * writer, each appending to the same buffer, so the order of calls is the order of the output. OBJ
 * and SVG build their strings directly. Coordinates of the model go through shortestDouble in both
 * JSON and OBJ, so the two agree digit for digit.
 */
#include "textformats.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace kaleido {
namespace {

// Keeps no track of nesting: callers write braces and the commas between members themselves. Names
// passed to key() are not escaped, so they must hold no quotes, backslashes or control characters.
class JsonOut {
public:
    void raw(std::string_view s) { text_ += s; }
    void key(std::string_view name) {
        text_ += '"';
        text_ += name;
        text_ += "\": ";
    }
    void number(double v) { text_ += shortestDouble(v); }
    void number(std::int32_t v) { text_ += std::to_string(v); }
    void point(const TPoint3D& p) {
        raw("[");
        number(p.x);
        raw(", ");
        number(p.y);
        raw(", ");
        number(p.z);
        raw("]");
    }
    // A list of `count` items, each written by `item(i)`.
    template <typename Item> void list(std::int32_t count, Item item) {
        raw("[");
        for (std::int32_t i = 0; i < count; ++i) {
            // The comma goes before every item but the first, since JSON allows no trailing one; a
            // count of 0 gives "[]".
            if (i > 0) {
                raw(", ");
            }
            item(i);
        }
        raw("]");
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

void writeSettings(JsonOut& j, const Scene& scene) {
    const ExportSettings& s = scene.settings;
    j.raw("{");
    j.key("count");
    j.number(s.count);
    // Written only when it differs from the count asked for; a reader that finds no countUsed
    // takes count.
    if (scene.countUsed != s.count) {
        j.raw(", ");
        j.key("countUsed");
        j.number(scene.countUsed);
    }
    const std::array<std::pair<std::string_view, std::int32_t>, 4> rest{{
        {"elevation", s.elevation},
        {"edge", s.edge},
        {"turn", s.turn},
        {"zoom", s.zoom},
    }};
    for (const auto& [name, value] : rest) {
        j.raw(", ");
        j.key(name);
        j.number(value);
    }
    j.raw(", ");
    j.key("scale");
    j.number(scene.scale);
    j.raw(", ");
    j.key("width");
    j.number(s.width);
    j.raw(", ");
    j.key("height");
    j.number(s.height);
    j.raw("}");
}

void writeModel(JsonOut& j, const KaleidoModel& m) {
    j.raw("{");
    j.key("vertexCount");
    j.number(m.VertexCount);
    j.raw(", ");
    j.key("faceCount");
    j.number(m.FaceCount);
    j.raw(", ");
    j.key("turnAngle");
    j.number(m.TurnAngle);
    j.raw(",\n  ");
    j.key("vertices");
    // The nine entries after VertexCount go out too: the face indices below are written as stored,
    // without the wrap sceneToObj applies, so one as high as VertexCount + 8 still finds its
    // point.
    j.list(m.VertexCount + 9, [&](std::int32_t i) { j.point(m.Vertices[i]); });
    j.raw(",\n  ");
    j.key("faces");
    j.list(m.FaceCount, [&](std::int32_t i) {
        const TFace& f = m.Faces[i];
        j.list(3, [&](std::int32_t k) { j.number(k == 0 ? f.A : k == 1 ? f.B : f.C); });
    });
    j.raw(",\n  ");
    j.key("probes");
    // Entry i holds the three probe points of face i, so this list must keep the order of "faces".
    j.list(m.FaceCount, [&](std::int32_t i) {
        j.raw("[");
        j.point(m.ProbeA[i]);
        j.raw(", ");
        j.point(m.ProbeB[i]);
        j.raw(", ");
        j.point(m.ProbeC[i]);
        j.raw("]");
    });
    j.raw("}");
}

void writeFrame(JsonOut& j, const Frame& f) {
    j.raw("{");
    j.key("width");
    j.number(f.width);
    j.raw(", ");
    j.key("height");
    j.number(f.height);
    j.raw(",\n  ");
    j.key("faces");
    j.list(f.drawnCount, [&](std::int32_t i) {
        const DrawnFace& d = f.faces[i];
        j.raw("{");
        j.key("position");
        j.number(d.position);
        j.raw(", ");
        j.key("face");
        j.number(d.face);
        j.raw(", ");
        j.key("shade");
        j.number(d.shade);
        j.raw(", ");
        j.key("points");
        j.list(d.cornerCount, [&](std::int32_t k) {
            j.raw("[");
            j.number(d.corners[k].x);
            j.raw(", ");
            j.number(d.corners[k].y);
            j.raw("]");
        });
        // Present only when true; a missing key means the face was not clipped.
        if (d.clipped) {
            j.raw(", ");
            j.key("clipped");
            j.raw("true");
        }
        j.raw("}");
    });
    j.raw("}");
}

// Red sits in the lowest byte and blue in the third, so 0x800000 becomes "#000080". The top byte
// is ignored.
std::string hexColour(std::uint32_t colour) {
    // Exactly enough for '#', six digits and the terminating zero; the masks keep each channel to
    // two digits.
    std::array<char, 8> buf{};
    std::snprintf(buf.data(), buf.size(), "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return buf.data();
}

} // namespace

// Without a precision, to_chars picks the fewest digits that read back as the same double,
// whatever the locale: 0.1 gives "0.1" and 2.0 gives "2". The longest such text has 24 characters,
// so the buffer suffices. No terminator is written, hence the length from result.ptr.
std::string shortestDouble(double value) {
    std::array<char, 32> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), result.ptr);
}

std::string sceneToJson(const Scene& scene) {
    JsonOut j;
    j.raw("{");
    j.key("settings");
    writeSettings(j, scene);
    j.raw(",\n");
    j.key("model");
    writeModel(j, scene.model);
    j.raw(",\n");
    j.key("frame");
    writeFrame(j, scene.frame);
    j.raw("}\n");
    return j.take();
}

std::string sceneToObj(const Scene& scene) {
    const ExportSettings& s = scene.settings;
    const KaleidoModel& m = scene.model;
    std::string out = "# kaleidocycle: count " + std::to_string(s.count) + " (used " +
                      std::to_string(scene.countUsed) + "), edge " + std::to_string(s.edge) +
                      ", turn " + std::to_string(s.turn) + " degrees\n";
    for (std::int32_t i = 0; i < m.VertexCount; ++i) {
        const TPoint3D& p = m.Vertices[i];
        out += "v " + shortestDouble(p.x) + " " + shortestDouble(p.y) + " " + shortestDouble(p.z) +
               "\n";
    }
    // OBJ counts vertices from 1, and only the first VertexCount are listed above, so higher
    // indices wrap to the start of the ring: with 24 vertices, 0 becomes 1 and 25 becomes 2.
    const auto index = [&](std::int32_t k) { return std::to_string(k % m.VertexCount + 1); };
    for (std::int32_t j = 0; j < m.FaceCount; ++j) {
        const TFace& f = m.Faces[j];
        out += "f " + index(f.A) + " " + index(f.B) + " " + index(f.C) + "\n";
    }
    return out;
}

std::string frameToSvg(const Frame& frame) {
    const std::string w = std::to_string(frame.width);
    const std::string h = std::to_string(frame.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    // Stands outside the shifted group, so that it covers the viewBox exactly, and comes first, so
    // that the faces paint over it.
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" +
           hexColour(BackgroundColour) + "\"/>\n";
    // Half a pixel across, so a one-pixel line covers the pixels of its corners.
    out += "<g stroke=\"" + hexColour(OutlineColour) +
           "\" stroke-width=\"1\" stroke-linejoin=\"miter\" transform=\"translate(0.5 0.5)\">\n";
    // SVG paints later elements over earlier ones, so the faces must stay in the frame's order.
    for (std::int32_t i = 0; i < frame.drawnCount; ++i) {
        const DrawnFace& d = frame.faces[i];
        out += "<polygon points=\"";
        for (std::int32_t k = 0; k < d.cornerCount; ++k) {
            if (k > 0) {
                out += ' ';
            }
            out += std::to_string(d.corners[k].x);
            out += ',';
            out += std::to_string(d.corners[k].y);
        }
        out += "\" fill=\"" + hexColour(fillColour(d.shade)) + "\"/>\n";
    }
    out += "</g>\n</svg>\n";
    return out;
}

} // namespace kaleido
