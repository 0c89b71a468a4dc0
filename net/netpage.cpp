#include "netpage.h"

#include "facequarters.h"
#include "frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kaleido {
namespace {

// A picture's corners closer to a line than this (their doubled area, in
// the picture's pixels) lay nothing onto their triangle.
constexpr double FlatPicture = 1e-9;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t TabColour = 0xEEEEEE;
constexpr std::uint32_t FoldColour = 0x404040;

// The foot line: the scale bar and its label, the hinge and the page.
constexpr double FootMm = 4.0;
constexpr double ScaleBarMm = 50.0;
constexpr double ScaleBarThicknessMm = 1.2;
constexpr double ScaleLabelGapMm = 2.0;
// Between the net, the guide and the foot line.
constexpr double GapMm = 3.0;

constexpr double TitleSizeMm = 3.6;
constexpr double LineHeight = 1.3; // of the text size
constexpr double StepGapMm = 0.5;
constexpr double SampleMm = 7.0;       // the piece of line beside a step
constexpr double StepNumberMm = 8.5;   // where a step's number starts
constexpr double StepTextMm = 12.5;    // where its text starts
constexpr double BaselineShare = 0.36; // of the size, from a text's middle down to its baseline
constexpr double DescentShare = 0.3;   // of the size, below the baseline

constexpr double MaxNumberMm = 3.2;
constexpr double NumberShareOfTab = 0.55;
constexpr double NumberWidthShareOfTab = 0.8;

// The guide is wrapped by an estimate of the widths, the same on every
// system, so that the room it takes, and so the net's layout and its JSON,
// do not depend on the fonts there are. DejaVu Sans averages half its size
// per character; a line that still comes out longer is narrowed to fit.
constexpr double EstimatedAdvance = 0.56;
constexpr double EstimatedBoldAdvance = 0.62;

double estimatedWidth(const std::string& text, double size, bool bold) {
    std::size_t characters = 0;
    for (const char c : text) {
        characters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
    }
    return static_cast<double>(characters) * size *
           (bold ? EstimatedBoldAdvance : EstimatedAdvance);
}

// Words as they fit lines of `width`; a word longer than a line stands alone.
std::vector<std::string> wrap(const std::string& text, double width, double size) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        end = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        if (!line.empty() && estimatedWidth(longer, size, false) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

struct GuideLine {
    std::string text;
    Point2 topLeft;
    double size;
    bool bold;
    double room; // how wide it may be
};

struct GuideLayout {
    std::vector<GuideLine> lines;
    std::vector<NetStroke> samples;
    double height = 0.0;
};

// The guide with its top-left corner at (x, y), `width` wide.
GuideLayout layoutGuide(const NetGuide& guide, bool multiPage, double x, double y, double width) {
    GuideLayout layout;
    double top = y;
    layout.lines.push_back({guide.title, {x, top}, TitleSizeMm, true, width});
    top += LineHeight * TitleSizeMm + StepGapMm;
    const auto paragraph = [&](const std::string& text, double indent) {
        for (std::string& line : wrap(text, width - indent, NetFontSizeMm)) {
            layout.lines.push_back(
                {std::move(line), {x + indent, top}, NetFontSizeMm, false, width - indent});
            top += LineHeight * NetFontSizeMm;
        }
        top += StepGapMm;
    };
    for (std::size_t k = 0; k < guide.steps.size(); ++k) {
        const GuideStep& step = guide.steps[k];
        const double middle = top + NetFontSizeMm * (1.0 - BaselineShare);
        const NetLineKind kinds[] = {NetLineKind::Cut, NetLineKind::Cut, NetLineKind::Fold,
                                     NetLineKind::Hinge};
        if (step.sample != GuideSample::None) {
            layout.samples.push_back(
                {kinds[static_cast<int>(step.sample)], {x, middle}, {x + SampleMm, middle}});
        }
        layout.lines.push_back({std::to_string(k + 1) + ".",
                                {x + StepNumberMm, top},
                                NetFontSizeMm,
                                false,
                                StepTextMm - StepNumberMm});
        paragraph(step.text, StepTextMm);
    }
    paragraph(guide.note, 0.0);
    if (multiPage) {
        paragraph(guide.multiPage, 0.0);
    }
    layout.height = top - y;
    return layout;
}

double footTop(Paper paper) {
    return paper.height - NetMargin - FootMm;
}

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

// How far the tab reaches out from its edge.
double tabDepth(const NetTab& tab) {
    const Point2 a = tab.outline[0];
    const Point2 b = tab.outline[1];
    const Point2 c = tab.outline.back();
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    return std::abs(ex * (c.y - a.y) - ey * (c.x - a.x)) / std::hypot(ex, ey);
}

// The map that takes the picture's three corners onto the triangle's, or
// nothing when the picture's corners lie (nearly) on a line.
std::optional<std::array<double, 6>> affineMap(const std::array<PicturePoint, 3>& from,
                                               const std::array<Point2, 3>& to) {
    const std::optional<Affine2> m = triangleToTriangle(from, to, FlatPicture);
    if (!m) {
        return std::nullopt;
    }
    return std::array<double, 6>{m->xx, m->xy, m->yx, m->yy, m->dx, m->dy};
}

void drawFoot(NetPage& page, Paper paper, const NetLook& look, const PaperNet& net, int number,
              const TextWidth& measure) {
    const double top = footTop(paper);
    const double baseline = top + FootMm - DescentShare * NetFontSizeMm;
    const double barBottom =
        baseline - NetFontSizeMm * (1.0 - BaselineShare) + 0.5 * ScaleBarThicknessMm;
    const double barTop = barBottom - ScaleBarThicknessMm;
    const double left = NetMargin;
    page.fills.push_back({{{left, barTop},
                           {left + ScaleBarMm, barTop},
                           {left + ScaleBarMm, barBottom},
                           {left, barBottom}},
                          Black});
    const std::string label = scaleBarLabel(look.language);
    page.texts.push_back({label,
                          {left + ScaleBarMm + ScaleLabelGapMm, baseline},
                          NetFontSizeMm,
                          measure(label, NetFontSizeMm, false),
                          false});
    std::string footer = pageFooter(look.language, net.hingeMm, number, net.pages);
    const double width = measure(footer, NetFontSizeMm, false);
    page.texts.push_back({std::move(footer),
                          {paper.width - NetMargin - width, baseline},
                          NetFontSizeMm,
                          width,
                          false});
}

} // namespace

const NetLineStyle& netLineStyle(NetLineKind kind) {
    static const NetLineStyle styles[] = {
        {0.25, Black, {}},
        {0.2, FoldColour, {2.0, 1.2}},
        {0.25, OutlineColour, {3.0, 0.9, 0.4, 0.9}},
    };
    return styles[static_cast<int>(kind)];
}

NetReserve netPageReserve(int tetrahedra, Paper paper) {
    const double usable = paper.width - 2.0 * NetMargin;
    double guide = 0.0;
    for (const GuideLanguage language : {GuideLanguage::German, GuideLanguage::English}) {
        guide = std::max(
            guide, layoutGuide(netGuide(language, tetrahedra), true, 0.0, 0.0, usable).height);
    }
    const double foot = FootMm + GapMm;
    return {foot + guide + GapMm, foot};
}

std::vector<NetPage> describeNet(const PaperNet& net, const NetLook& look,
                                 const TextWidth& measure) {
    const Paper paper{net.width, net.height};
    const int tetrahedra = static_cast<int>(net.triangles.size() / 4);
    std::vector<NetPage> pages(static_cast<std::size_t>(net.pages));
    for (NetPage& page : pages) {
        page.width = net.width;
        page.height = net.height;
    }
    const auto pageOf = [&](int number) -> NetPage& {
        return pages[static_cast<std::size_t>(number)];
    };
    for (const NetTriangle& t : net.triangles) {
        const std::size_t face = static_cast<std::size_t>(t.face);
        const int quarter = face < look.quarters.size() ? look.quarters[face] : 0;
        NetPage& page = pageOf(t.page);
        page.fills.push_back(
            {{t.corners.begin(), t.corners.end()}, fillColour(quarterShade(quarter))});
        if (look.pictures == nullptr || face >= look.pictures->faces.size()) {
            continue;
        }
        const FacePicture& piece = look.pictures->faces[face];
        if (piece.picture < 0 || piece.picture >= look.pictureCount) {
            continue;
        }
        if (const auto map = affineMap(piece.corners, t.corners)) {
            page.pictures.push_back({piece.picture, t.corners, *map});
        }
    }
    for (const NetTab& tab : net.tabs) {
        NetPage& page = pageOf(tab.page);
        page.fills.push_back({tab.outline, TabColour});
        const std::string number =
            tab.outside ? "(" + std::to_string(tab.number) + ")" : std::to_string(tab.number);
        // Across the tab, whichever way it runs.
        const double depth = tabDepth(tab);
        double size = std::min(MaxNumberMm, NumberShareOfTab * depth);
        const double width = measure(number, size, false);
        if (width > NumberWidthShareOfTab * depth) {
            size *= NumberWidthShareOfTab * depth / width;
        }
        page.texts.push_back(centredText(number, centre(tab.outline), size, measure));
        for (const NetTriangle& t : net.triangles) {
            if (t.face == tab.glueTo) {
                pageOf(t.page).texts.push_back(centredText(number, tab.mark, size, measure));
            }
        }
    }
    for (const NetFold& fold : net.folds) {
        pageOf(fold.page).strokes.push_back(
            {fold.hinge ? NetLineKind::Hinge : NetLineKind::Fold, fold.a, fold.b});
    }
    for (const NetCut& cut : net.cuts) {
        pageOf(cut.page).strokes.push_back({NetLineKind::Cut, cut.a, cut.b});
    }
    for (int number = 0; number < net.pages; ++number) {
        drawFoot(pageOf(number), paper, look, net, number, measure);
    }
    if (!pages.empty()) {
        const double top =
            net.height - NetMargin - netPageReserve(tetrahedra, paper).firstPage + GapMm;
        const GuideLayout guide =
            layoutGuide(look.guide, net.pages > 1, NetMargin, top, net.width - 2.0 * NetMargin);
        NetPage& first = pages.front();
        first.strokes.insert(first.strokes.end(), guide.samples.begin(), guide.samples.end());
        for (const GuideLine& line : guide.lines) {
            const double width = measure(line.text, line.size, line.bold);
            first.texts.push_back({line.text,
                                   {line.topLeft.x, line.topLeft.y + line.size},
                                   line.size,
                                   std::min(width, line.room),
                                   line.bold});
        }
    }
    return pages;
}

} // namespace kaleido
