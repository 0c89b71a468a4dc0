#include "nettabs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kaleido {
namespace {

constexpr std::uint32_t TabColour = 0xEEEEEE;
constexpr std::uint32_t PlateColour = 0xFFFFFF;

constexpr double MaxNumberMm = 3.2;
constexpr double NumberShareOfTab = 0.55;
constexpr double NumberWidthShareOfTab = 0.8;
constexpr double NumberOnPictureShare = 0.7; // of the tab's number
// The closing join's bracketed numbers, the trickiest to match, stay large
// enough to read on any paper and hinge: this on a picture, more on the tab.
constexpr double ClosingNumberOnPictureMm = 2.0;
constexpr double BaselineShare = 0.36; // of the size, from a text's middle down to its baseline
// A plate around a number's figures, as shares of its size.
constexpr double PlateAbove = 0.8;
constexpr double PlateBelow = 0.15;
constexpr double PlatePad = 0.2;

Point2 centre(const std::vector<Point2>& points) {
    Point2 sum{0.0, 0.0};
    for (const Point2& p : points) {
        sum = {sum.x + p.x, sum.y + p.y};
    }
    const double k = 1.0 / static_cast<double>(points.size());
    return {k * sum.x, k * sum.y};
}

NetText centredText(std::string text, Point2 middle, double size, const TextWidth& measure) {
    const double width = measure(text, size, false);
    return {std::move(text),
            {middle.x - 0.5 * width, middle.y + BaselineShare * size},
            size,
            width,
            false};
}

NetFill plateBehind(const NetText& text) {
    const double pad = PlatePad * text.sizeMm;
    const double left = text.baseline.x - pad;
    const double right = text.baseline.x + text.widthMm + pad;
    const double top = text.baseline.y - PlateAbove * text.sizeMm - pad;
    const double bottom = text.baseline.y + PlateBelow * text.sizeMm + pad;
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, PlateColour};
}

// How far the tab reaches out from its edge.
double tabDepth(const NetTab& tab) {
    const Point2 a = tab.outline[0];
    const Point2 b = tab.outline[1];
    const Point2 c = tab.outline.back();
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    return std::abs(ex * (c.y - a.y) - ey * (c.x - a.x)) / std::hypot(ex, ey);
}

Point2 cornerAt(const NetTriangle& t, int vertex) {
    for (int k = 0; k < 3; ++k) {
        if (t.vertices[k] == vertex) {
            return t.corners[k];
        }
    }
    return t.corners[0];
}

// The face's picture carried over onto the tab: glued, the tab's edge lies
// on the face's and its printed side faces out as the face's does, so the
// page's map from the face to the tab is a turn and a shift that takes the
// face's copy of the edge onto the tab's.
std::array<double, 6> ontoTab(const std::array<double, 6>& t, const NetTriangle& face,
                              const NetTab& tab) {
    const Point2 a = cornerAt(face, tab.edge[0]);
    const Point2 b = cornerAt(face, tab.edge[1]);
    const Point2 a2 = tab.outline[0];
    const Point2 b2 = tab.outline[1];
    const double angle = std::atan2(b2.y - a2.y, b2.x - a2.x) - std::atan2(b.y - a.y, b.x - a.x);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // p -> a2 + R (p - a), after the picture's map onto the face.
    const double ex = t[4] - a.x;
    const double ey = t[5] - a.y;
    return {c * t[0] - s * t[1], s * t[0] + c * t[1],    c * t[2] - s * t[3],
            s * t[2] + c * t[3], a2.x + c * ex - s * ey, a2.y + s * ex + c * ey};
}

} // namespace

void drawTabs(std::vector<NetPage>& pages, const PaperNet& net,
              const std::vector<FacePrint>& prints, const TextWidth& measure) {
    const auto pageOf = [&](int number) -> NetPage& {
        return pages[static_cast<std::size_t>(number)];
    };
    for (const NetTab& tab : net.tabs) {
        NetPage& page = pageOf(tab.page);
        const auto covered =
            std::find_if(net.triangles.begin(), net.triangles.end(),
                         [&](const NetTriangle& t) { return t.face == tab.glueTo; });
        const FacePrint* print =
            covered == net.triangles.end()
                ? nullptr
                : &prints[static_cast<std::size_t>(covered - net.triangles.begin())];
        const bool pictured = tab.outside && print != nullptr && print->picture;
        page.fills.push_back({tab.outline, tab.outside && print ? print->colour : TabColour});
        if (pictured) {
            page.pictures.push_back({print->picture->picture, tab.outline,
                                     ontoTab(print->picture->transform, *covered, tab)});
        }
        const std::string number =
            tab.outside ? "(" + std::to_string(tab.number) + ")" : std::to_string(tab.number);
        // Across the tab, whichever way it runs.
        const double depth = tabDepth(tab);
        double size = std::min(MaxNumberMm, NumberShareOfTab * depth);
        const double width = measure(number, size, false);
        if (width > NumberWidthShareOfTab * depth) {
            size *= NumberWidthShareOfTab * depth / width;
        }
        if (tab.outside) {
            size = std::max(size, ClosingNumberOnPictureMm / NumberOnPictureShare);
        }
        page.texts.push_back(centredText(number, centre(tab.outline), size, measure));
        if (pictured) {
            page.plates.push_back(plateBehind(page.texts.back()));
        }
        if (covered == net.triangles.end()) {
            continue;
        }
        NetPage& facePage = pageOf(covered->page);
        const bool onPicture = print->picture.has_value();
        facePage.texts.push_back(
            centredText(number, tab.mark, onPicture ? NumberOnPictureShare * size : size, measure));
        if (onPicture) {
            facePage.plates.push_back(plateBehind(facePage.texts.back()));
        }
    }
}

} // namespace kaleido
