// The paper net's numbers: never crowded, and on a picture small, near the
// edge the tab goes under, on a light plate.
#include "facequarters.h"
#include "netpage.h"
#include "networds.h"
#include "rigidring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace kaleido {
namespace {

using test::Box;
using test::boxOf;
using test::fakeWidth;
using test::inside;
using test::middleOf;

// The gap on an axis is zero where the boxes share any of it, so boxes 3 mm apart sideways and 4
// mm apart in height are 5 mm apart, while touching and overlapping ones both give 0.
double apart(const Box& a, const Box& b) {
    const double dx = std::max({0.0, a.left - b.right, b.left - a.right});
    const double dy = std::max({0.0, a.top - b.bottom, b.top - a.bottom});
    return std::hypot(dx, dy);
}

// An empty text has to be refused by hand, since all_of holds for an empty range. "12" and "(12)"
// pass; a word or a single blank does not.
bool isNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '(' || c == ')';
    });
}

struct Case {
    int count;
    const char* paperName;
    Paper paper;
    int hinge; // 0: the largest
    bool pictures;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.count << " on " << c.paperName << ", hinge " << c.hinge
         << (c.pictures ? ", pictures on every face" : "");
}

class NetLabelsTest : public ::testing::TestWithParam<Case> {};

TEST_P(NetLabelsTest, ApartAndOnPicturesSmallOnAPlate) {
    const Case c = GetParam();
    KaleidoModel model;
    ASSERT_TRUE(buildRigidRing(model, c.count, 120, 0));
    // One reserve goes into the search for the hinge, the layout and the look, so that the words
    // are placed in just the strip the net was kept out of.
    const NetReserve reserve = netPageReserve({PaperRing, c.count}, c.paper);
    const int hinge = c.hinge ? c.hinge : largestHingeMm(model, c.paper, reserve);
    const auto net = layoutPaperNet(model, c.paper, hinge, reserve);
    ASSERT_TRUE(net);
    FacePictures pictures;
    // A tetrahedron has four faces. Each gets picture 0, the only index that a pictureCount of 1
    // allows, cut from a right triangle of 400 by 300.
    for (int face = 0; face < 4 * c.count; ++face) {
        pictures.faces[static_cast<std::size_t>(face)] = {
            0, {{{0.0, 0.0}, {400.0, 0.0}, {0.0, 300.0}}}};
    }
    NetLook look;
    look.guide = netGuide(GuideLanguage::German, {PaperRing, c.count});
    look.quarters = faceQuarters({PaperRing, c.count}, 60);
    // The look only points at the pictures, so they have to outlive the call of describeNet.
    look.pictures = c.pictures ? &pictures : nullptr;
    look.pictureCount = c.pictures ? 1 : 0;
    look.reserve = reserve;
    const std::vector<NetPage> pages = describeNet(*net, look, fakeWidth);

    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(::testing::Message() << "page " << p);
        const auto& texts = pages[p].texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!isNumber(texts[i].text)) {
                continue;
            }
            // A number is held against every other text of its page, words as well as numbers, and
            // must keep 1 mm clear. Two lines of words are not compared here, as the outer loop
            // passes over them.
            for (std::size_t j = 0; j < texts.size(); ++j) {
                if (j != i) {
                    EXPECT_GE(apart(boxOf(texts[i]), boxOf(texts[j])), 1.0)
                        << '"' << texts[i].text << "\" and \"" << texts[j].text << '"';
                }
            }
        }
    }

    // Each face's number: half a tab or less in from its edge's middle; on
    // a picture smaller than on the tab, and on a plate that holds it.
    for (const NetTab& tab : net->tabs) {
        // This spells the number as it is printed: tab 3 reads "3", or "(3)" when it is glued from
        // outside.
        const std::string number =
            tab.outside ? "(" + std::to_string(tab.number) + ")" : std::to_string(tab.number);
        // The face a tab goes onto can lie on another page than the tab, so each of the two
        // numbers is looked up on its own page.
        const auto face = std::find_if(net->triangles.begin(), net->triangles.end(),
                                       [&](const NetTriangle& t) { return t.face == tab.glueTo; });
        ASSERT_NE(face, net->triangles.end());
        const NetPage& page = pages[static_cast<std::size_t>(face->page)];
        const NetPage& tabPage = pages[static_cast<std::size_t>(tab.page)];
        const auto onTab = std::find_if(tabPage.texts.begin(), tabPage.texts.end(),
                                        [&](const NetText& t) { return t.text == number; });
        // The text alone does not settle it, because the tab with the same number may be on this
        // page too; the middle of the text must also lie within the face.
        const auto onFace =
            std::find_if(page.texts.begin(), page.texts.end(), [&](const NetText& t) {
                return t.text == number && inside(middleOf(t), face->corners);
            });
        ASSERT_NE(onTab, tabPage.texts.end()) << number;
        ASSERT_NE(onFace, page.texts.end()) << number;
        // A tab is a fifth of the hinge deep, but 7 mm at most: hinge 12 gives 2.4 mm, hinge 30
        // gives 6 mm, and hinge 70 stops at 7 instead of 14.
        const double depth = 0.2 * hinge < 7.0 ? 0.2 * hinge : 7.0;
        double edge = 1e300;
        for (int k = 0; k < 3; ++k) {
            const Point2 a = face->corners[k], b = face->corners[(k + 1) % 3];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            // The cross product divided by the side's length is the mark's distance from that
            // side. The smallest of the three belongs to the side the mark sits by, and abs lets
            // the corners run either way round.
            edge = std::min(edge, std::abs((b.x - a.x) * (tab.mark.y - a.y) -
                                           (b.y - a.y) * (tab.mark.x - a.x)) /
                                      len);
        }
        EXPECT_LE(edge, 0.5 * depth + 1e-9) << number;
        const Box box = boxOf(*onFace);
        // A plate's corners 0 and 2 are taken as its top left and bottom right. It must span the
        // full width of the text, but may fall short by a tenth of the type size above and below,
        // 0.2 mm for a number 2 mm tall.
        const bool plated =
            std::any_of(page.plates.begin(), page.plates.end(), [&](const NetFill& f) {
                return f.outline[0].x <= box.left && f.outline[2].x >= box.right &&
                       f.outline[0].y <= box.top + 0.1 * onFace->sizeMm &&
                       f.outline[2].y >= box.bottom - 0.1 * onFace->sizeMm;
            });
        // This works both ways: a number on a picture needs its plate, and one on a plain face
        // must not have any.
        EXPECT_EQ(plated, c.pictures) << number;
        if (c.pictures) {
            EXPECT_LT(onFace->sizeMm, onTab->sizeMm) << number;
        } else {
            EXPECT_EQ(onFace->sizeMm, onTab->sizeMm) << number;
        }
    }
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (int count = 6; count <= 22; count += 2) {
        for (const bool pictures : {false, true}) {
            all.push_back({count, "A4", PaperA4, 0, pictures});
            all.push_back({count, "Letter", PaperLetter, 0, pictures});
        }
    }
    // Tabs 2.4 and 6 mm deep, and one held at 7 mm, since the cap is reached at hinge 35.
    for (int hinge : {12, 30, 70}) {
        all.push_back({12, "Letter", PaperLetter, hinge, true});
    }

    return all;
}

// GoogleTest takes only letters, digits and underscores here and wants each name once, as in
// "12Letter30mmWithPictures".
INSTANTIATE_TEST_SUITE_P(Rings, NetLabelsTest, ::testing::ValuesIn(cases()), [](const auto& p) {
    const Case& c = p.param;
    return std::to_string(c.count) + c.paperName +
           (c.hinge ? std::to_string(c.hinge) + "mm" : "Largest") +
           (c.pictures ? "WithPictures" : "");
});

// The closing join's bracketed numbers, on the tabs and on the faces they go
// onto, pictured or not, stay 2 mm tall on any paper and hinge, the
// smallest hinges among them.
TEST(NetLabels, TheClosingJoinsNumbersAreAtLeastTwoMillimetresTall) {
    struct Sheet {
        Paper paper;
        int hinge; // 0: the largest
    };
    // At hinge 5 a fifth of the hinge is only 1 mm, so numbers scaled to such a tab would fall
    // below the 2 mm asked for.
    const Sheet sheets[] = {
        {PaperA4, 5}, {PaperLetter, 8}, {PaperA4, 12}, {PaperLetter, 0}, {PaperA4, 0}};
    for (const int count : {6, 12, 22}) {
        KaleidoModel model;
        ASSERT_TRUE(buildRigidRing(model, count, 120, 0));
        const NetReserve reserve = netPageReserve({PaperRing, count}, PaperA4);
        for (const Sheet& sheet : sheets) {
            const int hinge =
                sheet.hinge ? sheet.hinge : largestHingeMm(model, sheet.paper, reserve);
            const auto net = layoutPaperNet(model, sheet.paper, hinge, reserve);
            ASSERT_TRUE(net);
            FacePictures pictures;
            for (int face = 0; face < 4 * count; ++face) {
                pictures.faces[static_cast<std::size_t>(face)] = {
                    0, {{{0.0, 0.0}, {400.0, 0.0}, {0.0, 300.0}}}};
            }
            for (const bool pictured : {false, true}) {
                SCOPED_TRACE(testing::Message() << count << " tetrahedra, hinge " << hinge
                                                << (pictured ? ", pictures" : ""));
                NetLook look;
                look.guide = netGuide(GuideLanguage::German, {PaperRing, count});
                look.reserve = netPageReserve({PaperRing, count}, sheet.paper);
                look.quarters = faceQuarters({PaperRing, count}, 60);
                look.pictures = pictured ? &pictures : nullptr;
                look.pictureCount = pictured ? 1 : 0;
                int bracketed = 0;
                for (const NetPage& page : describeNet(*net, look, fakeWidth)) {
                    for (const NetText& t : page.texts) {
                        // The bracket is the only sign used, so no line of the guide may begin
                        // with one, or the count below goes wrong.
                        if (t.text.starts_with('(')) {
                            ++bracketed;
                            EXPECT_GE(t.sizeMm, 2.0) << t.text;
                        }
                    }
                }
                // Without this count the check of the sizes would also pass on pages that have no
                // bracketed number at all.
                EXPECT_EQ(bracketed, 4); // two tabs, and the faces they go onto
            }
        }
    }
}

} // namespace
} // namespace kaleido
