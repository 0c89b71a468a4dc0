/*
 * Turns a laid-out paper net into lists of fills, picture pieces, lines and texts for each page.
 * The guide is laid out twice by the same function: netPageReserve does it before the net is
 * placed, to learn how much room to keep free, and describeNet does it again to draw it into that
 * room. Both must use the same paper width, and the reserve has to reach describeNet in NetLook.
 * Line breaks rest on estimated widths; the caller's measure only sets how wide the finished texts
 * are.
 */
#include "netpage.h"

#include "facequarters.h"
#include "frame.h"
#include "nettabs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kaleido {
namespace {

// A picture's corners closer to a line than this (their doubled area, in
// the picture's pixels) lay nothing onto their triangle.
constexpr double FlatPicture = 1e-9;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t FoldColour = 0x404040;

// The foot line: the scale bar and its label, the hinge and the page.
constexpr double FootMm = 4.0;
// The printed label and the guide's first step both promise 50 mm, so this length cannot change
// without those words.
constexpr double ScaleBarMm = 50.0;
constexpr double ScaleBarThicknessMm = 1.2;
constexpr double ScaleLabelGapMm = 2.0;
// Between the net, the guide and the foot line.
constexpr double GapMm = 3.0;

constexpr double TitleSizeMm = 3.6;
constexpr double LineHeight = 1.3; // of the text size
constexpr double StepGapMm = 0.5;
constexpr double SampleMm = 7.0;       // the piece of line beside a step
// The sample line ends at 7 mm, which leaves a gap of 1.5 mm before the number; the number then
// has 4 mm until the text starts at 12.5 mm.
constexpr double StepNumberMm = 8.5;   // where a step's number starts
constexpr double StepTextMm = 12.5;    // where its text starts
constexpr double BaselineShare = 0.36; // of the size, from a text's middle down to its baseline
constexpr double DescentShare = 0.3;   // of the size, below the baseline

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
    // At 2.8 mm a character counts 1.568 mm, so a line of 100 mm takes 63 characters (98.784 mm)
    // and not 64 (100.352 mm). Empty text gives no lines.
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        end = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        // The test for an empty line keeps a word that is too long from pushing an empty line
        // ahead of itself.
        if (!line.empty() && estimatedWidth(longer, size, false) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        // Steps over the space. After the last word this lies past the end of the text, which
        // stops the loop.
        at = end + 1;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// The position is the top of the text, while NetText wants its baseline; describeNet adds the size
// to get from one to the other.
struct GuideLine {
    std::string text;
    Point2 topLeft;
    double size;
    bool bold;
    double room; // how wide it may be
};

// The height runs from the guide's top to below its last paragraph, with that paragraph's closing
// gap included.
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
    // Writes at the running `top` and moves it on, so the order of the calls is the order on the
    // page. A paragraph of three lines takes 3 * 3.64 + 0.5 = 11.42 mm.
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
        // Taken before the step's paragraph moves `top`. The first line's baseline lies one text
        // size below `top`, and the sample runs 0.36 of the size above that, level with the middle
        // of the text.
        const double middle = top + NetFontSizeMm * (1.0 - BaselineShare);
        // Indexed by GuideSample, so it must follow that enum's order. The first entry only fills
        // the place of None, which the test below keeps out.
        const NetLineKind kinds[] = {NetLineKind::Cut, NetLineKind::Cut, NetLineKind::Fold,
                                     NetLineKind::Hinge};
        if (step.sample != GuideSample::None) {
            layout.samples.push_back(
                {kinds[static_cast<int>(step.sample)], {x, middle}, {x + SampleMm, middle}});
        }
        // The number does not move `top`, so it stands on the same line as the first words of its
        // step.
        layout.lines.push_back({std::to_string(k + 1) + ".",
                                {x + StepNumberMm, top},
                                NetFontSizeMm,
                                false,
                                StepTextMm - StepNumberMm});
        paragraph(step.text, StepTextMm);
    }
    // An empty note is skipped as a whole, since paragraph would add its gap even without a line.
    if (!guide.note.empty()) {
        paragraph(guide.note, 0.0);
    }
    if (multiPage) {
        paragraph(guide.multiPage, 0.0);
    }
    layout.height = top - y;
    return layout;
}

double footTop(Paper paper) {
    return paper.height - NetMargin - FootMm;
}

// The map that takes the picture's three corners onto the triangle's, or
// nothing when the picture's corners lie (nearly) on a line.
std::optional<std::array<double, 6>> affineMap(const std::array<PicturePoint, 3>& from,
                                               const std::array<Point2, 3>& to) {
    const std::optional<Affine2> m = triangleToTriangle(from, to, FlatPicture);
    if (!m) {
        return std::nullopt;
    }
    // The order is the one NetPicturePiece's transform is read in: x' uses entries 0, 2 and 4, y'
    // uses 1, 3 and 5.
    return std::array<double, 6>{m->xx, m->xy, m->yx, m->yy, m->dx, m->dy};
}

void drawFoot(NetPage& page, Paper paper, const NetLook& look, const PaperNet& net, int number,
              const TextWidth& measure) {
    const double top = footTop(paper);
    // Leaves 0.3 * 2.8 = 0.84 mm under the baseline, so that descenders end at the page's margin.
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
    // The footer is set flush right, so its width must be known before its start can be.
    const double width = measure(footer, NetFontSizeMm, false);
    page.texts.push_back({std::move(footer),
                          {paper.width - NetMargin - width, baseline},
                          NetFontSizeMm,
                          width,
                          false});
}

} // namespace

const NetLineStyle& netLineStyle(NetLineKind kind) {
    // Indexed by NetLineKind, in the order Cut, Fold, Hinge. The hinge's pattern is a 3 mm dash
    // and a 0.4 mm dot with gaps of 0.9 mm, and repeats every 5.2 mm.
    static const NetLineStyle styles[] = {
        {0.25, Black, {}},
        {0.2, FoldColour, {2.0, 1.2}},
        {0.25, OutlineColour, {3.0, 0.9, 0.4, 0.9}},
    };
    return styles[static_cast<int>(kind)];
}

bool finiteNetPage(const NetPage& page) {
    const auto finite = [](Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    bool ok = std::isfinite(page.width) && std::isfinite(page.height);
    for (const NetFill& fill : page.fills) {
        ok = ok && std::all_of(fill.outline.begin(), fill.outline.end(), finite);
    }
    for (const NetPicturePiece& piece : page.pictures) {
        ok = ok && std::all_of(piece.outline.begin(), piece.outline.end(), finite) &&
             std::all_of(piece.transform.begin(), piece.transform.end(),
                         [](double v) { return std::isfinite(v); });
    }
    for (const NetStroke& stroke : page.strokes) {
        ok = ok && finite(stroke.a) && finite(stroke.b);
    }
    for (const NetText& text : page.texts) {
        ok = ok && finite(text.baseline) && std::isfinite(text.sizeMm) &&
             std::isfinite(text.widthMm);
    }
    return ok;
}

NetReserve netPageReserve(const NetGuides& guides, Paper paper) {
    const double usable = paper.width - 2.0 * NetMargin;
    double guide = 0.0;
    for (const NetGuide& words : guides) {
        // Laid out with the paragraph for several pages, because the number of pages is not known
        // until the net has been placed in the room found here. The taller of the two languages
        // counts.
        guide = std::max(guide, layoutGuide(words, true, 0.0, 0.0, usable).height);
    }
    const double foot = FootMm + GapMm;
    // The first page keeps the foot, the guide and a gap on either side of it: a guide of 60 mm
    // gives 4 + 3 + 60 + 3 = 70 mm, against 7 mm for a page with the foot alone.
    return {foot + guide + GapMm, foot};
}

NetReserve netPageReserve(const RingSpec& ring, Paper paper) {
    return netPageReserve(netGuides(ring), paper);
}

std::vector<NetPage> describeNet(const PaperNet& net, const NetLook& look,
                                 const TextWidth& measure) {
    const Paper paper{net.width, net.height};
    std::vector<NetPage> pages(static_cast<std::size_t>(net.pages));
    for (NetPage& page : pages) {
        page.width = net.width;
        page.height = net.height;
    }
    // The page numbers of the net's parts are used as they come, so each must lie from 0 to
    // net.pages - 1.
    const auto pageOf = [&](int number) -> NetPage& {
        return pages[static_cast<std::size_t>(number)];
    };
    std::vector<FacePrint> prints;
    bool blues = false;
    for (const NetTriangle& t : net.triangles) {
        const std::size_t face = static_cast<std::size_t>(t.face);
        const int quarter = face < look.quarters.size() ? look.quarters[face] : 0;
        FacePrint print{fillColour(quarterShade(quarter)), std::nullopt};
        NetPage& page = pageOf(t.page);
        // The face gets its blue even when a picture follows, so a face whose picture is missing
        // or cannot be mapped still has its colour.
        page.fills.push_back({{t.corners.begin(), t.corners.end()}, print.colour});
        const FacePicture* piece = look.pictures != nullptr && face < look.pictures->faces.size()
                                       ? &look.pictures->faces[face]
                                       : nullptr;
        // A face stays plain when its picture's index is negative or not below pictureCount, or
        // when the picture's corners lie nearly on a line and affineMap gives nothing.
        if (piece != nullptr && piece->picture >= 0 && piece->picture < look.pictureCount) {
            if (const auto map = affineMap(piece->corners, t.corners)) {
                print.picture = {piece->picture, {t.corners.begin(), t.corners.end()}, *map};
                page.pictures.push_back(*print.picture);
            }
        }
        // One face without a picture is enough to keep the note about the blues.
        blues = blues || !print.picture;
        // Each triangle adds one entry, with or without a picture, so the prints keep the order
        // and the length of net.triangles.
        prints.push_back(std::move(print));
    }
    // Waits for the loop to end, because it takes the prints of the whole net: a closing tab can
    // show part of a face's picture.
    drawTabs(pages, net, prints, measure);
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
        // Undoes the sum made in netPageReserve. With 70 mm reserved the guide starts 67 mm above
        // the bottom margin; if it is 60 mm high it ends 7 mm above it, a gap of 3 mm over the
        // foot line. A reserve made for another paper width or other guides would put it in the
        // wrong place.
        const double top = net.height - NetMargin - look.reserve.firstPage + GapMm;
        NetGuide words = look.guide;
        if (!blues) {
            // plainNote is empty or the note's first sentence, so the guide cannot outgrow the
            // room reserved with the full note.
            words.note = words.plainNote; // the note speaks of the blues
        }
        const GuideLayout guide =
            layoutGuide(words, net.pages > 1, NetMargin, top, net.width - 2.0 * NetMargin);
        NetPage& first = pages.front();
        first.strokes.insert(first.strokes.end(), guide.samples.begin(), guide.samples.end());
        for (const GuideLine& line : guide.lines) {
            const double width = measure(line.text, line.size, line.bold);
            // The measured width stands unless it exceeds the line's room: 172 mm in a room of 170
            // is set to 170, and the writers narrow the text to that. A shorter line is not
            // stretched.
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
