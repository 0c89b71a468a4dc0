/*
 * Writes a paper net as JSON text by appending to one string, without a JSON library. netToJson
 * first has allFinite look through the coordinates and sizes, then writes the sheet's data
 * followed by the lists of triangles, tabs, folds and cuts in the order the net holds them. The
 * helpers number, point and points nest, so coordinates share one number format. Nothing needs
 * escaping, since the strings written are fixed words.
 */
#include "papernet.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kaleido {
namespace {

// Gives the shortest digits that read back as the same double, with a point in any locale, so
// 12.50 is written as 12.5 and 3.0 as 3. Negative zero compares equal to 0.0 and is replaced by
// the positive one.
void number(std::string& out, double v) {
    if (v == 0.0) {
        v = 0.0; // no "-0"
    }
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void point(std::string& out, Point2 p) {
    out += '[';
    number(out, p.x);
    out += ", ";
    number(out, p.y);
    out += ']';
}

void points(std::string& out, const Point2* p, std::size_t count) {
    out += '[';
    for (std::size_t k = 0; k < count; ++k) {
        out += k ? ", " : "";
        point(out, p[k]);
    }
    out += ']';
}

bool finite(Point2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Every number the file would hold.
bool allFinite(const PaperNet& net) {
    // A value added to the JSON through number() must be checked here as well, because to_chars
    // would write "nan" or "inf", which JSON does not allow. The integers need no check.
    bool ok = std::isfinite(net.width) && std::isfinite(net.height) && std::isfinite(net.scale) &&
              std::isfinite(net.hingeMm);
    for (const NetTriangle& t : net.triangles) {
        for (const Point2& p : t.corners) {
            ok = ok && finite(p);
        }
    }
    for (const NetTab& t : net.tabs) {
        for (const Point2& p : t.outline) {
            ok = ok && finite(p);
        }
        ok = ok && finite(t.mark);
    }
    for (const NetFold& f : net.folds) {
        ok = ok && finite(f.a) && finite(f.b);
    }
    for (const NetCut& c : net.cuts) {
        ok = ok && finite(c.a) && finite(c.b);
    }
    return ok;
}

} // namespace

std::string netToJson(const PaperNet& net) {
    // An empty string tells the caller that the net could not be written; a net with empty lists
    // still gives a full object.
    if (!allFinite(net)) {
        return {};
    }
    std::string out = "{\"unit\": \"mm\", \"paper\": {\"width\": ";
    number(out, net.width);
    out += ", \"height\": ";
    number(out, net.height);
    out += "}, \"scale\": ";
    number(out, net.scale);
    out += ", \"hinge\": ";
    number(out, net.hingeMm);
    out += ", \"pages\": " + std::to_string(net.pages) + ",\n\"triangles\": [";
    for (std::size_t k = 0; k < net.triangles.size(); ++k) {
        const NetTriangle& t = net.triangles[k];
        // The separator goes before an entry and the first gets a bare line break, so no comma
        // trails the last one and an empty list comes out as []. The lists below do the same.
        out += k ? ",\n" : "\n";
        out += "{\"face\": " + std::to_string(t.face) + ", \"vertices\": [" +
               std::to_string(t.vertices[0]) + ", " + std::to_string(t.vertices[1]) + ", " +
               std::to_string(t.vertices[2]) + "], \"page\": " + std::to_string(t.page) +
               ", \"corners\": ";
        points(out, t.corners.data(), 3);
        out += '}';
    }
    out += "],\n\"tabs\": [";
    for (std::size_t k = 0; k < net.tabs.size(); ++k) {
        const NetTab& t = net.tabs[k];
        out += k ? ",\n" : "\n";
        out += "{\"page\": " + std::to_string(t.page) + ", \"face\": " + std::to_string(t.face) +
               ", \"edge\": [" + std::to_string(t.edge[0]) + ", " + std::to_string(t.edge[1]) +
               "], \"glue_to\": " + std::to_string(t.glueTo) +
               ", \"number\": " + std::to_string(t.number) +
               ", \"outside\": " + (t.outside ? "true" : "false") + ", \"outline\": ";
        points(out, t.outline.data(), t.outline.size());
        out += ", \"mark\": ";
        point(out, t.mark);
        out += '}';
    }
    out += "],\n\"folds\": [";
    for (std::size_t k = 0; k < net.folds.size(); ++k) {
        const NetFold& f = net.folds[k];
        out += k ? ",\n" : "\n";
        out += "{\"page\": " + std::to_string(f.page) + ", \"from\": ";
        point(out, f.a);
        out += ", \"to\": ";
        point(out, f.b);
        // The std::string is needed to start the chain: + cannot join two plain character
        // pointers, and both operands would be that without it.
        out += std::string(", \"hinge\": ") + (f.hinge ? "true" : "false") +
               ", \"tab\": " + (f.tab ? "true" : "false") + '}';
    }
    out += "],\n\"cuts\": [";
    for (std::size_t k = 0; k < net.cuts.size(); ++k) {
        const NetCut& c = net.cuts[k];
        out += k ? ",\n" : "\n";
        out += "{\"page\": " + std::to_string(c.page) + ", \"from\": ";
        point(out, c.a);
        out += ", \"to\": ";
        point(out, c.b);
        out += '}';
    }
    out += "]}\n";
    return out;
}

} // namespace kaleido
