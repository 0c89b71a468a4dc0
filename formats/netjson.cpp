/*
 * Writes a net in one pass: every floating-point number is checked first, and only a net that
 * passes reaches the JsonWriter. The small helpers write into whatever object or array the caller
 * has open, so the order of the calls is the order of the text. One generic routine lays out the
 * four item arrays, and a lambda for each kind of item fills in its members.
 */
#include "netjson.h"

#include "jsonwriter.h"

#include <cmath>
#include <string>
#include <string_view>

namespace kaleido {
namespace {

// Millimetres, with no "-0".
double mm(double v) {
    // Negative zero compares equal to 0.0, so both zeros leave here as the positive one.
    return v == 0.0 ? 0.0 : v;
}

void point(JsonWriter& j, Point2 p) {
    j.beginArray();
    j.value(mm(p.x));
    j.value(mm(p.y));
    j.endArray();
}

template <typename Points> void points(JsonWriter& j, const Points& p) {
    j.beginArray();
    for (const Point2& each : p) {
        point(j, each);
    }
    j.endArray();
}

// A line on a page: its page, where it runs from and to.
void segment(JsonWriter& j, int page, Point2 from, Point2 to) {
    // Adds three members to an object that is already open, so a caller can append its own after
    // them, as the folds do.
    j.member("page", page);
    j.key("from");
    point(j, from);
    j.key("to");
    point(j, to);
}

// Opens and closes the object around each item; `write` must only add members and close whatever
// it opens itself. No items give an empty array, so the key is there in any case.
template <typename Items, typename Write>
void list(JsonWriter& j, std::string_view name, const Items& items, Write write) {
    j.lineBreak();
    j.key(name);
    j.beginArray();
    for (const auto& item : items) {
        j.lineBreak();
        j.beginObject();
        write(item);
        j.endObject();
    }
    j.endArray();
}

bool finite(Point2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Every number the file would hold.
bool allFinite(const PaperNet& net) {
    // Integers such as pages and vertex numbers need no check. A double added to the output must
    // be added here too, or a NaN could reach the text.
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
    // Checked before the writer exists, so a refused net yields an empty string and never half a
    // document.
    if (!allFinite(net)) {
        return {};
    }
    // Each piece on a line of its own, from the first.
    JsonWriter j({"", true});
    j.beginObject();
    j.key("unit");
    j.text("mm");
    j.key("paper");
    j.beginObject();
    j.member("width", mm(net.width));
    j.member("height", mm(net.height));
    j.endObject();
    j.member("scale", mm(net.scale));
    j.member("hinge", mm(net.hingeMm));
    j.member("pages", net.pages);
    list(j, "triangles", net.triangles, [&j](const NetTriangle& t) {
        j.member("face", t.face);
        j.key("vertices");
        j.beginArray();
        for (const int v : t.vertices) {
            j.value(v);
        }
        j.endArray();
        j.member("page", t.page);
        j.key("corners");
        points(j, t.corners);
    });
    list(j, "tabs", net.tabs, [&j](const NetTab& t) {
        j.member("page", t.page);
        j.member("face", t.face);
        j.key("edge");
        j.beginArray();
        j.value(t.edge[0]);
        j.value(t.edge[1]);
        j.endArray();
        j.member("glue_to", t.glueTo);
        j.member("number", t.number);
        j.member("outside", t.outside);
        j.key("outline");
        points(j, t.outline);
        j.key("mark");
        point(j, t.mark);
    });
    list(j, "folds", net.folds, [&j](const NetFold& f) {
        segment(j, f.page, f.a, f.b);
        j.member("hinge", f.hinge);
        j.member("tab", f.tab);
    });
    list(j, "cuts", net.cuts, [&j](const NetCut& c) { segment(j, c.page, c.a, c.b); });
    j.endObject();
    return j.take() + "\n";
}

} // namespace kaleido
