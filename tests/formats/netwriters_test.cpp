// The paper net's PDF and SVG writers on a small page of every kind of thing
// they draw.
#include "netfont.h"
#include "netpdf.h"
#include "netpicturecrop.h"
#include "netsvg.h"

#include <QtGlobal>
#if QT_CONFIG(xmlstreamreader)
#include <QXmlStreamReader>
#endif

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// Counts the places where `what` starts. The search resumes one character after each hit, so
// overlapping hits count too.
std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Two triangles sharing the edge from (20, 60) to (55, 40), in millimetres. The tests below count
// these elements and reach into them by index, up to fills[1], pictures[1], strokes[2] and
// texts[1], so adding, removing or reordering entries changes what they check.
NetPage samplePage(Paper paper) {
    NetPage page;
    page.width = paper.width;
    page.height = paper.height;
    const std::array<Point2, 3> a{{{20, 20}, {20, 60}, {55, 40}}};
    const std::array<Point2, 3> b{{{20, 60}, {55, 80}, {55, 40}}};
    // The colour has blue in its high byte and red in its low one: 0xFFCDCD is expected as #cdcdff
    // in the SVG.
    page.fills.push_back({{a.begin(), a.end()}, 0xFFCDCD});
    page.fills.push_back({{b.begin(), b.end()}, 0xFF9B9B});
    // One picture on two faces.
    page.pictures.push_back({0, {a.begin(), a.end()}, {0.1, 0.0, 0.0, 0.1, 20.0, 20.0}});
    // The leading 0 is the same picture number as above, so one source picture has to yield two
    // separate pieces.
    page.pictures.push_back({0, {b.begin(), b.end()}, {0.1, 0.0, 0.0, 0.1, 20.0, 50.0}});
    page.strokes.push_back({NetLineKind::Cut, {20, 20}, {55, 40}});
    page.strokes.push_back({NetLineKind::Fold, {20, 60}, {55, 40}});
    page.strokes.push_back({NetLineKind::Hinge, {20, 20}, {20, 60}});
    // The ampersand and angle brackets must come out escaped, and the 25.0 as the text's length;
    // the next text has letters outside ASCII.
    page.texts.push_back({"Falz & Kleber <1>", {20, 100}, 2.8, 25.0, true});
    page.texts.push_back({"Größe", {20, 110}, 2.8, 9.0, false});
    return page;
}

QImage samplePicture() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

TEST(NetSvg, OnePageInMillimetresWithEachFacesPieceOfPicture) {
    const QImage picture = samplePicture();
    const std::string svg = netPageToSvg(samplePage(PaperLetter), {&picture, 1});
    // With the viewBox as large as the page in millimetres, one unit of any coordinate below is
    // one millimetre.
    EXPECT_NE(svg.find("width=\"215.9mm\" height=\"279.4mm\" viewBox=\"0 0 215.9 279.4\""),
              std::string::npos);
    // Each face its own piece, cut to its box at print resolution.
    EXPECT_EQ(occurrences(svg, "<image "), 2u);
    EXPECT_EQ(occurrences(svg, "data:image/png;base64,"), 2u);
    // The width is matched only up to the point: the piece is a whole number of pixels, 414 at 300
    // dpi, which makes about 35.05 mm and not 35.
    EXPECT_EQ(occurrences(svg, "<image clip-path=\"url(#face0)\" x=\"20\" y=\"20\" width=\"35."),
              1u);
    EXPECT_EQ(occurrences(svg, "<clipPath "), 2u);
    EXPECT_EQ(occurrences(svg, "<polygon points=\"20,20 20,60 55,40\" fill=\"#cdcdff\"/>"), 1u);
    // Each dash pattern belongs to one of the three line kinds, so a count of 2 would mean it had
    // spread to another.
    EXPECT_EQ(occurrences(svg, "stroke-dasharray=\"2 1.2\""), 1u);
    EXPECT_EQ(occurrences(svg, "stroke-dasharray=\"3 0.9 0.4 0.9\""), 1u);
    EXPECT_EQ(occurrences(svg, "<line "), 3u);
    EXPECT_NE(svg.find("font-weight=\"bold\" textLength=\"25\" lengthAdjust=\"spacingAndGlyphs\">"
                       "Falz &amp; Kleber &lt;1&gt;</text>"),
              std::string::npos);
    EXPECT_NE(svg.find(">Größe</text>"), std::string::npos);

#if QT_CONFIG(xmlstreamreader)
    // The searches above would not notice an unclosed tag, so a parser reads the whole text. An
    // error also makes atEnd() true, which ends the loop.
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
#endif
}

// However steeply a face looked at its picture, its piece is the face's box
// at 300 dpi, taken from where the map puts the picture.
TEST(NetPictureCrop, TheFacesBoxAtPrintResolution) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 30; ++y) {
        picture.setPixel(18, y, qRgb(255, 0, 0)); // two red columns
        picture.setPixel(19, y, qRgb(255, 0, 0));
    }
    const std::vector<Point2> face{{20, 20}, {20, 60}, {55, 40}};
    // The map's first number is millimetres per picture pixel across, the fifth its offset. In the
    // steep case the red columns 18 and 19 reach from 18 * 2000 - 37962.5 = -1962.5 mm to 20 *
    // 2000 - 37962.5 = 2037.5 mm, far beyond the face's 20 to 55 mm.
    const struct {
        const char* what;
        std::array<double, 6> map;
        QRgb left;
        QRgb right;
    } cases[] = {
        // Picture pixels a millimetre each, red from 33 to 35 mm.
        {"ordinary", {1.0, 0.0, 0.0, 1.0, 15.0, 15.0}, qRgb(0, 0, 255), qRgb(0, 0, 255)},
        // Two pixels' width of the picture spread over metres: the face lies
        // within the red.
        {"steep", {2000.0, 0.0, 0.0, 1.0, -37962.5, 15.0}, qRgb(255, 0, 0), qRgb(255, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NetPictureCrop crop = cropNetPicture({0, face, c.map}, picture);
        // The box is 35 by 40 mm; at 300 / 25.4 dots a millimetre that is 413.4 by 472.4, rounded
        // up to whole pixels.
        EXPECT_EQ(crop.image.size(), QSize(414, 473));
        EXPECT_NEAR(crop.widthMm, 35.0, 0.1);
        EXPECT_NEAR(crop.heightMm, 40.0, 0.1);
        EXPECT_EQ(crop.topLeft, (Point2{20, 20}));
        // 30 and 45 mm across, half way down.
        const auto at = [&](double x) {
            // 30 and 45 mm fall on columns 118 and 295. Row 236 is at about 40 mm down the page,
            // where the triangle is widest and both points lie inside it.
            return crop.image.pixel(static_cast<int>((x - 20.0) * NetPictureDotsPerMm), 236);
        };
        EXPECT_EQ(at(30.0), c.left);
        EXPECT_EQ(at(45.0), c.right);
    }
}

TEST(NetSvg, WithoutPicturesNoDefinitions) {
    NetPage page = samplePage(PaperA4);
    page.pictures.clear();
    const std::string svg = netPageToSvg(page, {});
    EXPECT_EQ(svg.find("<defs>"), std::string::npos);
    EXPECT_NE(svg.find("width=\"210mm\" height=\"297mm\""), std::string::npos);
}

TEST(NetWriters, NothingWhenANumberIsNotFinite) {
    ASSERT_TRUE(fontsReady());
    const QImage picture = samplePicture();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        // Lambdas without captures convert to this plain function pointer, so each case can spoil
        // one number of a fresh page.
        void (*spoil)(NetPage&, double);
    } cases[] = {
        {"width", [](NetPage& p, double v) { p.width = v; }},
        {"fill", [](NetPage& p, double v) { p.fills[1].outline[2].x = v; }},
        {"picture's corner", [](NetPage& p, double v) { p.pictures[0].outline[1].y = v; }},
        {"picture's map", [](NetPage& p, double v) { p.pictures[1].transform[0] = v; }},
        {"line", [](NetPage& p, double v) { p.strokes[2].b.y = v; }},
        {"text", [](NetPage& p, double v) { p.texts[0].baseline.x = v; }},
        {"text's width", [](NetPage& p, double v) { p.texts[1].widthMm = v; }},
    };
    for (const auto& c : cases) {
        for (const double bad : {nan, inf}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bad));
            NetPage page = samplePage(PaperA4);
            c.spoil(page, bad);
            EXPECT_EQ(netPageToSvg(page, {&picture, 1}), "");
            // The spoilt page follows a good one: one bad number must empty the whole document,
            // not just drop its page.
            EXPECT_TRUE(netToPdf({samplePage(PaperA4), page}, {&picture, 1}).isEmpty());
        }
    }
}

TEST(NetPdf, EveryPageExactlyThePapersSize) {
    ASSERT_TRUE(fontsReady());
    const QImage picture = samplePicture();
    // Points are 72 to the inch: 210 mm * 72 / 25.4 = 595.275591, and Letter's 215.9 mm gives
    // exactly 612.
    const struct {
        Paper paper;
        const char* box;
    } cases[] = {
        {PaperA4, "/MediaBox [0 0 595.275591 841.889764]"},
        {PaperLetter, "/MediaBox [0 0 612.000000 792.000000]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const std::vector<NetPage> pages{samplePage(c.paper), samplePage(c.paper)};
        const QByteArray pdf = netToPdf(pages, {&picture, 1});
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        // One box for each of the two pages.
        EXPECT_EQ(occurrences(pdf.toStdString(), c.box), 2u);
    }
    EXPECT_TRUE(netToPdf({}, {}).isEmpty());
}

} // namespace
} // namespace kaleido
