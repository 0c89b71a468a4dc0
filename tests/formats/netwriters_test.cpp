// The paper net's PDF and SVG writers on a small page of every kind of thing
// they draw.
#include "netfont.h"
#include "netpdf.h"
#include "netsvg.h"

#include <QtGlobal>
#if QT_CONFIG(xmlstreamreader)
#include <QXmlStreamReader>
#endif

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaleido {
namespace {

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

NetPage samplePage(Paper paper) {
    NetPage page;
    page.width = paper.width;
    page.height = paper.height;
    const std::array<Point2, 3> a{{{20, 20}, {20, 60}, {55, 40}}};
    const std::array<Point2, 3> b{{{20, 60}, {55, 80}, {55, 40}}};
    page.fills.push_back({{a.begin(), a.end()}, 0xFFCDCD});
    page.fills.push_back({{b.begin(), b.end()}, 0xFF9B9B});
    // One picture on two faces.
    page.pictures.push_back({0, a, {0.1, 0.0, 0.0, 0.1, 20.0, 20.0}});
    page.pictures.push_back({0, b, {0.1, 0.0, 0.0, 0.1, 20.0, 50.0}});
    page.strokes.push_back({NetLineKind::Cut, {20, 20}, {55, 40}});
    page.strokes.push_back({NetLineKind::Fold, {20, 60}, {55, 40}});
    page.strokes.push_back({NetLineKind::Hinge, {20, 20}, {20, 60}});
    page.texts.push_back({"Falz & Kleber <1>", {20, 100}, 2.8, 25.0, true});
    page.texts.push_back({"Größe", {20, 110}, 2.8, 9.0, false});
    return page;
}

QImage samplePicture() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

TEST(NetSvg, OnePageInMillimetresWithEveryPictureOnce) {
    const QImage picture = samplePicture();
    const std::string svg = netPageToSvg(samplePage(PaperLetter), {&picture, 1});
    EXPECT_NE(svg.find("width=\"215.9mm\" height=\"279.4mm\" viewBox=\"0 0 215.9 279.4\""),
              std::string::npos);
    EXPECT_EQ(occurrences(svg, "<image "), 1u);
    EXPECT_EQ(occurrences(svg, "data:image/png;base64,"), 1u);
    EXPECT_EQ(occurrences(svg, "<use xlink:href=\"#picture0\""), 2u);
    EXPECT_EQ(occurrences(svg, "<clipPath "), 2u);
    EXPECT_EQ(occurrences(svg, "<polygon points=\"20,20 20,60 55,40\" fill=\"#cdcdff\"/>"), 1u);
    EXPECT_EQ(occurrences(svg, "stroke-dasharray=\"2 1.2\""), 1u);
    EXPECT_EQ(occurrences(svg, "stroke-dasharray=\"3 0.9 0.4 0.9\""), 1u);
    EXPECT_EQ(occurrences(svg, "<line "), 3u);
    EXPECT_NE(svg.find("font-weight=\"bold\" textLength=\"25\" lengthAdjust=\"spacingAndGlyphs\">"
                       "Falz &amp; Kleber &lt;1&gt;</text>"),
              std::string::npos);
    EXPECT_NE(svg.find(">Größe</text>"), std::string::npos);

#if QT_CONFIG(xmlstreamreader)
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
#endif
}

TEST(NetSvg, WithoutPicturesNoDefinitions) {
    NetPage page = samplePage(PaperA4);
    page.pictures.clear();
    const std::string svg = netPageToSvg(page, {});
    EXPECT_EQ(svg.find("<defs>"), std::string::npos);
    EXPECT_NE(svg.find("width=\"210mm\" height=\"297mm\""), std::string::npos);
}

TEST(NetPdf, EveryPageExactlyThePapersSize) {
    ASSERT_TRUE(fontsReady());
    const QImage picture = samplePicture();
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
        EXPECT_EQ(occurrences(pdf.toStdString(), c.box), 2u);
    }
    EXPECT_TRUE(netToPdf({}, {}).isEmpty());
}

} // namespace
} // namespace kaleido
