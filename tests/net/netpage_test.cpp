// The paper net's pages as things to draw: the words keep to the margins and
// clear of the net, every face has its blue, every tab its number twice, and
// a face's picture lands on its triangle.
#include "facequarters.h"
#include "frame.h"
#include "netfont.h"
#include "netpage.h"
#include "networds.h"
#include "rigidring.h"
#include "rigidringfixture.h"
#include "ringmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr double Tolerance = 1e-6;

using test::Box;
using test::boxOf;
using test::fakeWidth;
using test::inside;
using test::middleOf;

// Boxes that merely touch, or share no more than the tolerance on one axis, count as apart.
bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right - Tolerance && b.left < a.right - Tolerance &&
           a.top < b.bottom - Tolerance && b.top < a.bottom - Tolerance;
}

// A box and a convex polygon overlap unless an axis of either separates them.
bool overlaps(const Box& box, const std::vector<Point2>& polygon) {
    // Each shape is projected onto the normals of all edges of both, and one axis with a gap is
    // enough to tell them apart. This holds for convex shapes only, and neighbouring points of the
    // polygon must differ: a side of no length gives a zero axis, on which everything seems
    // separated.
    const std::vector<Point2> corners{
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    // The page's own axes are the normals of the box's sides; the loop adds those of the polygon.
    std::vector<Point2> axes{{1.0, 0.0}, {0.0, 1.0}};
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Point2 p = polygon[k];
        const Point2 q = polygon[(k + 1) % polygon.size()];
        axes.push_back({p.y - q.y, q.x - p.x});
    }
    for (const Point2& axis : axes) {
        const auto range = [&](const std::vector<Point2>& points) {
            double lo = 1e300, hi = -1e300;
            for (const Point2& r : points) {
                lo = std::min(lo, r.x * axis.x + r.y * axis.y);
                hi = std::max(hi, r.x * axis.x + r.y * axis.y);
            }
            return std::pair{lo, hi};
        };
        const auto [loA, hiA] = range(corners);
        const auto [loB, hiB] = range(polygon);
        // The axes are not brought to length 1, so the projections are stretched by the side's
        // length. For a side of 50 mm they are 50 times too long, and the tolerance grows with
        // them to 0.00005.
        const double scale = std::hypot(axis.x, axis.y);
        if (hiA <= loB + Tolerance * scale || hiB <= loA + Tolerance * scale) {
            return false;
        }
    }
    return true;
}

// An empty text passes as a number here, because all_of holds for an empty range.
bool isNumber(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '(' || c == ')'; });
}

// The two belong together: the page numbers held by the net's triangles and tabs are indexes into
// pages.
struct Made {
    PaperNet net;
    std::vector<NetPage> pages;
};

// Runs the whole way from the ring to the drawn pages, with hinge 0 standing for the largest that
// fits. The words are measured with fakeWidth, so no font is needed.
Made make(int count, Paper paper, int hinge, GuideLanguage language,
          const FacePictures* pictures = nullptr, int pictureCount = 0) {
    const KaleidoModel model = rigidRingOf(count);
    NetLook look;
    look.guide = netGuide(language, {PaperRing, count});
    look.language = language;
    look.quarters = faceQuarters({PaperRing, count}, 60);
    look.pictures = pictures;
    look.pictureCount = pictureCount;
    const NetReserve reserve = netPageReserve({PaperRing, count}, paper);
    look.reserve = reserve;
    const int mm = hinge ? hinge : largestHingeMm(model, paper, reserve);
    const auto net = layoutPaperNet(model, paper, mm, reserve);
    // An ASSERT cannot stand in a function that returns a value, so a failure here does not end
    // the call. Callers must therefore pass a count, paper and hinge that can be laid out, as net
    // is read right after.
    EXPECT_TRUE(net.has_value());
    return {*net, describeNet(*net, look, fakeWidth)};
}

struct Case {
    int count;
    const char* paperName;
    Paper paper;
    int hinge; // 0: the largest
    GuideLanguage language;
};

// The language is not printed, but the paper tells it: cases() pairs A4 with German and Letter
// with English.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.count << " on " << c.paperName << ", hinge " << c.hinge;
}

class NetPagesTest : public ::testing::TestWithParam<Case> {};

TEST_P(NetPagesTest, WordsKeepToTheMarginsAndClearOfTheNet) {
    const Case c = GetParam();
    const auto [net, pages] = make(c.count, c.paper, c.hinge, c.language);
    // The loop below uses p both as an index into pages and as the page number in the net, so the
    // two counts have to agree before it starts.
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(net.pages));
    const NetGuide guide = netGuide(c.language, {PaperRing, c.count});
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(::testing::Message() << "page " << p);
        const NetPage& page = pages[p];
        EXPECT_EQ(page.width, c.paper.width);
        EXPECT_EQ(page.height, c.paper.height);
        // Triangles and tabs of this page go into one list, as words must keep off both alike.
        // Each has to be convex for the overlap test.
        std::vector<std::vector<Point2>> pieces;
        for (const NetTriangle& t : net.triangles) {
            if (t.page == static_cast<int>(p)) {
                pieces.emplace_back(t.corners.begin(), t.corners.end());
            }
        }
        for (const NetTab& tab : net.tabs) {
            if (tab.page == static_cast<int>(p)) {
                pieces.push_back(tab.outline);
            }
        }
        // Holds the lines already checked. Each new one is compared with those before it, so every
        // pair of lines is tested once.
        std::vector<Box> words;
        int titles = 0;
        int scaleLabels = 0;
        for (const NetText& t : page.texts) {
            const Box box = boxOf(t);
            EXPECT_GE(box.left, NetMargin - Tolerance) << t.text;
            EXPECT_LE(box.right, c.paper.width - NetMargin + Tolerance) << t.text;
            EXPECT_GE(box.top, NetMargin - Tolerance) << t.text;
            EXPECT_LE(box.bottom, c.paper.height - NetMargin + Tolerance) << t.text;
            // The title is counted by its whole text, so it has to be set as a single line; a
            // wrapped title would count as none.
            titles += t.text == guide.title ? 1 : 0;
            scaleLabels += t.text == scaleBarLabel(c.language) ? 1 : 0;
            // Numbers stand on the faces and tabs by design, so they leave the loop here, after
            // the margins have been checked for them as well.
            if (isNumber(t.text)) {
                continue;
            }
            for (const auto& piece : pieces) {
                EXPECT_FALSE(overlaps(box, piece)) << '"' << t.text << "\" lies on the net";
            }
            for (const Box& other : words) {
                EXPECT_FALSE(overlaps(box, other)) << '"' << t.text << "\" on another line";
            }
            words.push_back(box);
        }
        EXPECT_EQ(titles, p == 0 ? 1 : 0) << "the guide belongs on the first page";
        EXPECT_EQ(scaleLabels, 1);
        // The scale bar: black, 50 mm long, on the same line as its label.
        int bars = 0;
        for (const NetFill& f : page.fills) {
            // Colour 0 and four corners single out the bar among the fills. Any other black fill
            // with four corners would be counted with it and fail the check for exactly one bar.
            if (f.colour == 0 && f.outline.size() == 4) {
                ++bars;
                EXPECT_NEAR(f.outline[1].x - f.outline[0].x, 50.0, Tolerance);
                for (const auto& piece : pieces) {
                    // Corners 0 and 2 are opposite ones, the top left and the bottom right, which
                    // is what a Box needs.
                    Box bar{f.outline[0].x, f.outline[0].y, f.outline[2].x, f.outline[2].y};
                    EXPECT_FALSE(overlaps(bar, piece));
                }
            }
        }
        EXPECT_EQ(bars, 1);
    }
    // Several pages say how they join.
    int joins = 0;
    for (const NetText& t : pages.front().texts) {
        // The sentence may be wrapped over several lines, but only its first line is a beginning
        // of the whole. It therefore counts once however many lines it takes, and not at all when
        // the net fits on one page.
        joins += guide.multiPage.starts_with(t.text) ? 1 : 0;
    }
    EXPECT_EQ(joins, net.pages > 1 ? 1 : 0);
}

// Three counts with two hinges on two papers make twelve cases, half of them at the largest hinge
// that fits.
std::vector<Case> cases() {
    std::vector<Case> all;
    for (int count : {6, 12, 22}) {
        for (int hinge : {0, 75}) {
            all.push_back({count, "A4", PaperA4, hinge, GuideLanguage::German});
            all.push_back({count, "Letter", PaperLetter, hinge, GuideLanguage::English});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Rings, NetPagesTest, ::testing::ValuesIn(cases()), [](const auto& p) {
    const Case& c = p.param;
    return std::to_string(c.count) + c.paperName +
           (c.hinge ? std::to_string(c.hinge) + "mm" : "Largest");
});

TEST(NetPages, FacesInTheirQuartersBlueAndTabsNumberedTwice) {
    const auto [net, pages] = make(10, PaperA4, 0, GuideLanguage::German);
    const std::vector<int> quarters = faceQuarters({PaperRing, 10}, 60);
    for (const NetTriangle& t : net.triangles) {
        const auto& fills = pages[static_cast<std::size_t>(t.page)].fills;
        // A fill is matched to its triangle by exactly equal corners in the same order, so
        // describeNet has to hand the corners on unchanged; even a rounding would make the search
        // fail.
        const auto fill = std::find_if(fills.begin(), fills.end(), [&](const NetFill& f) {
            return f.outline == std::vector<Point2>(t.corners.begin(), t.corners.end());
        });
        ASSERT_NE(fill, fills.end()) << "face " << t.face;
        EXPECT_EQ(fill->colour,
                  fillColour(quarterShade(quarters[static_cast<std::size_t>(t.face)])));
    }
    for (const NetTab& tab : net.tabs) {
        const std::string number =
            tab.outside ? "(" + std::to_string(tab.number) + ")" : std::to_string(tab.number);
        int onTab = 0;
        int onFace = 0;
        // The face's number is looked for on the face's page and the tab's number on the tab's
        // page. Where both are on one page, the place of the text's middle tells them apart.
        for (const NetTriangle& t : net.triangles) {
            for (const NetText& text : pages[static_cast<std::size_t>(t.page)].texts) {
                if (text.text == number && t.face == tab.glueTo &&
                    inside(middleOf(text), t.corners)) {
                    ++onFace;
                }
            }
        }
        for (const NetText& text : pages[static_cast<std::size_t>(tab.page)].texts) {
            onTab += text.text == number && inside(middleOf(text), tab.outline) ? 1 : 0;
        }
        // Exactly one of each: a missing number fails, and so does one printed twice in the same
        // place.
        EXPECT_EQ(onTab, 1) << "tab " << number;
        EXPECT_EQ(onFace, 1) << "tab " << number;
    }
}

TEST(NetPages, APictureLandsOnItsFace) {
    // Four entries, of which two can be drawn: face 0 and the slanted cut of face 5. The faces
    // left at their default must not add a piece either.
    FacePictures pictures;
    pictures.faces[0] = {0, {{{0.0, 0.0}, {400.0, 0.0}, {0.0, 300.0}}}};
    pictures.faces[1] = {1, {{{0.0, 0.0}, {400.0, 0.0}, {0.0, 300.0}}}};     // no such picture
    // The cross product of the sides from the first corner, 200 * 200 - 100 * 400, is 0. Such
    // corners have no area, so no transform could spread them over a face.
    pictures.faces[2] = {0, {{{0.0, 0.0}, {200.0, 100.0}, {400.0, 200.0}}}}; // on a line
    pictures.faces[5] = {0, {{{10.0, 20.0}, {380.0, 40.0}, {150.0, 290.0}}}};
    const auto [net, pages] = make(8, PaperA4, 0, GuideLanguage::German, &pictures, 1);
    // The faces' pieces; a closing tab's copy of one has four corners.
    std::vector<NetPicturePiece> pieces;
    // Only the first page is searched, so faces 0 and 5 must both have been laid there.
    std::copy_if(pages.front().pictures.begin(), pages.front().pictures.end(),
                 std::back_inserter(pieces),
                 [](const NetPicturePiece& p) { return p.outline.size() == 3; });
    ASSERT_EQ(pieces.size(), 2u);
    for (const NetPicturePiece& piece : pieces) {
        const auto t =
            std::find_if(net.triangles.begin(), net.triangles.end(), [&](const NetTriangle& x) {
                return std::vector<Point2>(x.corners.begin(), x.corners.end()) == piece.outline;
            });
        ASSERT_NE(t, net.triangles.end());
        ASSERT_TRUE(t->face == 0 || t->face == 5);
        // The six values are read column by column: x is m[0] * x + m[2] * y + m[4], and y is m[1]
        // * x + m[3] * y + m[5]. The corner (400, 0) of face 0 thus lands at (400 * m[0] + m[4],
        // 400 * m[1] + m[5]). Three corners not on a line settle all six values, so checking them
        // checks the whole picture.
        const auto& m = piece.transform;
        for (int k = 0; k < 3; ++k) {
            const PicturePoint from = pictures.faces[static_cast<std::size_t>(t->face)].corners[k];
            EXPECT_NEAR(m[0] * from.x + m[2] * from.y + m[4], t->corners[k].x, 1e-9);
            EXPECT_NEAR(m[1] * from.x + m[3] * from.y + m[5], t->corners[k].y, 1e-9);
        }
    }
}

TEST(NetGuide, FootLineInTheReadersWords) {
    // Pages are counted from 0 in the call and from 1 in the text, so page 1 of 3 reads "Seite 2
    // von 3". A single page is not numbered, a whole hinge has no decimals, and German writes 37,5
    // with a comma.
    const struct {
        GuideLanguage language;
        double hinge;
        int page;
        int pages;
        const char* text;
    } cases[] = {
        {GuideLanguage::German, 35, 0, 1, "Gelenkkante 35 mm"},
        {GuideLanguage::German, 37.5, 1, 3, "Gelenkkante 37,5 mm   Seite 2 von 3"},
        {GuideLanguage::English, 37.5, 2, 3, "Hinge edge 37.5 mm   Page 3 of 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pageFooter(c.language, c.hinge, c.page, c.pages), c.text);
    }
    EXPECT_NE(netGuide(GuideLanguage::German, {PaperRing, 8}).title,
              netGuide(GuideLanguage::English, {PaperRing, 8}).title);
    // The count of tetrahedra has to appear in the title as a figure, not as a word.
    EXPECT_NE(netGuide(GuideLanguage::German, {PaperRing, 8}).title.find('8'), std::string::npos);
}

// The guide is wrapped by an estimate; with the real font its lines must
// not need narrowing by more than a little.
TEST(NetGuide, WrappedLinesFitTheRealFont) {
    // The real font has to be loaded before anything is measured, and that needs the GUI
    // application made in main.
    ASSERT_TRUE(fontsReady());
    const TextWidth measure = netTextWidth();
    for (const GuideLanguage language : {GuideLanguage::German, GuideLanguage::English}) {
        const KaleidoModel model = rigidRingOf(12);
        NetLook look;
        look.guide = netGuide(language, {PaperRing, 12});
        look.language = language;
        look.reserve = netPageReserve({PaperRing, 12}, PaperA4);
        const auto net = layoutPaperNet(model, PaperA4, 60, look.reserve);
        ASSERT_TRUE(net);
        const std::vector<NetPage> pages = describeNet(*net, look, measure);
        for (const NetText& t : pages.front().texts) {
            // widthMm is the room the line is given and measure tells what the font would take. A
            // line that measures 100 mm must get at least 93, so it is narrowed by 7 per cent at
            // most.
            EXPECT_GE(t.widthMm, 0.93 * measure(t.text, t.sizeMm, t.bold)) << t.text;
        }
    }
}

// The note's sentence of the Moebius ring's one motion stays when pictures
// cover every face; only what it says of the blues goes, and the rigid
// ring's note, which speaks only of them, goes whole.
TEST(NetGuide, TheMoebiusRingsMotionIsSaidWhateverTheFacesShow) {
    // motion must be an empty string where there is none, not null, since its first character is
    // read below.
    struct Say {
        RingModel ring;
        GuideLanguage language;
        const char* motion; // empty: none
        const char* blues;
    };
    const Say cases[] = {
        {RingModel::Moebius, GuideLanguage::German, "Der Möbius-Ring hat nur eine Bewegung",
         "Gleiche Blautöne"},
        {RingModel::Moebius, GuideLanguage::English, "The Möbius ring has one motion only",
         "Faces of the same blue"},
        {RingModel::Rigid, GuideLanguage::German, "", "Gleiche Blautöne"},
        {RingModel::Rigid, GuideLanguage::English, "", "Faces of the same blue"},
    };
    constexpr int Count = 8;
    KaleidoModel model;
    for (const Say& c : cases) {
        SCOPED_TRACE(testing::Message() << ringName(c.ring) << " " << c.blues);
        ASSERT_TRUE(buildRing(model, {c.ring, Count, 120, 0}));
        const NetReserve reserve = netPageReserve({c.ring, Count}, PaperA4);
        const auto net = layoutPaperNet(model, PaperA4, 30, reserve);
        ASSERT_TRUE(net);
        FacePictures pictures;
        // Every face is covered, so no blue is left to be seen and a sentence about the blues
        // would have nothing to point at.
        for (std::size_t face = 0; face < 4 * Count; ++face) {
            pictures.faces[face] = {0, {{{0.0, 0.0}, {400.0, 0.0}, {0.0, 300.0}}}};
        }
        for (const bool pictured : {false, true}) {
            NetLook look;
            look.guide = netGuide(c.language, {c.ring, Count});
            look.language = c.language;
            look.reserve = reserve;
            look.quarters = faceQuarters({c.ring, Count}, 60);
            look.pictures = pictured ? &pictures : nullptr;
            look.pictureCount = pictured ? 1 : 0;
            // The guide is wrapped into many texts, so a phrase can be split between two lines.
            // Joining them with blanks, in the order they are drawn, makes it whole again for the
            // search.
            std::string said;
            const std::vector<NetPage> pages = describeNet(*net, look, fakeWidth);
            for (const NetText& t : pages.front().texts) {
                said += t.text + ' ';
            }
            SCOPED_TRACE(said);
            // The blues must be mentioned without pictures and left out with them; either one
            // alone would not show that the sentence follows the pictures.
            EXPECT_EQ(said.find(c.blues) != std::string::npos, !pictured);
            // The rigid ring has no such phrase. An empty one would be found in any text, so the
            // check is left out rather than passed for nothing.
            if (*c.motion != '\0') {
                EXPECT_NE(said.find(c.motion), std::string::npos);
            }
        }
    }
}

} // namespace
} // namespace kaleido
