// The text formats' handling of pictures: file names in JSON, and faces
// that carry pictures in SVG; the OBJ's vertex indices.
#include "moebiusring.h"
#include "scene.h"
#include "textformats.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// OBJ names only the vertices in use, so a face on a wrap-around copy names
// the vertex the copy holds: for a ring that closes with its hinges
// reversed that is the copy's hinge partner.
TEST(Obj, FacesNameTheVerticesTheirCornersHold) {
    for (const bool moebius : {false, true}) {
        SCOPED_TRACE(moebius);
        Scene scene;
        if (moebius) {
            ASSERT_TRUE(buildMoebiusRing(scene.model, 7, 120, 20));
        } else {
            kaleidober(scene.model, 7, 120, 20);
        }
        std::istringstream lines(sceneToObj(scene));
        std::vector<TPoint3D> vertices;
        std::vector<std::array<int, 3>> faces;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "v") {
                TPoint3D p{};
                words >> p.x >> p.y >> p.z;
                vertices.push_back(p);
            } else if (kind == "f") {
                std::array<int, 3> f{};
                words >> f[0] >> f[1] >> f[2];
                faces.push_back(f);
            }
        }
        const KaleidoModel& m = scene.model;
        ASSERT_EQ(static_cast<int>(vertices.size()), m.VertexCount);
        ASSERT_EQ(static_cast<int>(faces.size()), m.FaceCount);
        for (int j = 0; j < m.FaceCount; ++j) {
            const TFace& f = m.Faces[j];
            EXPECT_EQ(vertices[faces[j][0] - 1], m.Vertices[f.A]) << j;
            EXPECT_EQ(vertices[faces[j][1] - 1], m.Vertices[f.B]) << j;
            EXPECT_EQ(vertices[faces[j][2] - 1], m.Vertices[f.C]) << j;
        }
    }
}

TEST(JsonString, EscapesWhatJsonMustAndKeepsTheRestAsUtf8) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> table{
        {"sun.png", R"("sun.png")"},
        {"", R"("")"},
        {R"(say "cheese".png)", R"("say \"cheese\".png")"},
        {R"(C:\Bilder\sonne.png)", R"("C:\\Bilder\\sonne.png")"},
        {"tab\there\nline\x1f", R"("tab\u0009here\u000aline\u001f")"},
        {"Sonnenblume-gr\xc3\xbc\xc3\x9f.png", "\"Sonnenblume-gr\xc3\xbc\xc3\x9f.png\""},
        {"\xf0\x9f\x8c\xbb.jpg", "\"\xf0\x9f\x8c\xbb.jpg\""},
        // Bytes that are no UTF-8: a lone continuation byte, a cut sequence,
        // an overlong slash, a surrogate, a code point past U+10FFFF.
        {"a\x80z", R"("a\ufffdz")"},
        {"a\xc3", R"("a\ufffd")"},
        {"\xc0\xaf", R"("\ufffd\ufffd")"},
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(jsonString(c.in), c.out);
    }
}

bool wellFormed(const std::string& xml) {
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    while (!reader.atEnd()) {
        reader.readNext();
    }
    return !reader.hasError();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(SvgWithPictures, EmbedsEachPictureOnceAndClipsEachUseOfItToItsFace) {
    Frame frame;
    frame.width = 200;
    frame.height = 100;
    frame.drawnCount = 4;
    // Face 7 takes picture 1 at twice its size, shifted; face 3 is plain;
    // face 5 was clipped by the guard band; face 9 takes picture 1 again.
    frame.faces[0] = {0, 7, 180, 3, {{{10, 20}, {50, 20}, {10, 60}}}, false};
    frame.faces[1] = {1, 3, 200, 3, {{{60, 10}, {90, 10}, {60, 40}}}, false};
    frame.faces[2] = {2, 5, 220, 4, {{{0, 0}, {100, 0}, {100, 5}, {0, 5}}}, true};
    frame.faces[3] = {3, 9, 240, 3, {{{100, 50}, {140, 50}, {100, 90}}}, false};
    FacePictures faces;
    faces.faces[7] = {1, {PicturePoint{0, 0}, PicturePoint{20, 0}, PicturePoint{0, 20}}};
    faces.faces[5] = {0, {PicturePoint{0, 0}, PicturePoint{20, 0}, PicturePoint{0, 20}}};
    faces.faces[9] = {1, {PicturePoint{0, 0}, PicturePoint{20, 0}, PicturePoint{0, 20}}};
    const std::vector<SvgPicture> pictures{{30, 30, "AAAA"}, {20, 20, "BBBB"}};
    const std::string svg = frameToSvg(frame, pictures, faces);

    EXPECT_TRUE(wellFormed(svg));
    EXPECT_EQ(occurrences(svg, "<image "), 2u);
    EXPECT_NE(svg.find(R"(<image id="picture-1" x="0" y="0" width="20" height="20" )"
                       R"(preserveAspectRatio="none" xlink:href="data:image/png;base64,BBBB"/>)"),
              std::string::npos);
    EXPECT_NE(svg.find(R"(xmlns:xlink="http://www.w3.org/1999/xlink")"), std::string::npos);
    // The clip in the face's coordinates; the transform only on the use.
    EXPECT_NE(
        svg.find("<polygon points=\"10,20 50,20 10,60\" fill=\"#b4b4ff\" stroke=\"none\"/>\n"
                 "<clipPath id=\"face-0\"><polygon points=\"10,20 50,20 10,60\"/></clipPath>\n"
                 "<g clip-path=\"url(#face-0)\"><use xlink:href=\"#picture-1\" "
                 "transform=\"matrix(2 0 0 2 10 20)\"/></g>\n"
                 "<polygon points=\"10,20 50,20 10,60\" fill=\"none\"/>\n"),
        std::string::npos);
    EXPECT_EQ(occurrences(svg, "<use "), 2u);
    EXPECT_EQ(occurrences(svg, "<clipPath "), 2u);
    EXPECT_NE(svg.find("<polygon points=\"60,10 90,10 60,40\" fill=\"#c8c8ff\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<polygon points=\"0,0 100,0 100,5 0,5\" fill=\"#dcdcff\"/>"),
              std::string::npos);
}

TEST(SvgWithPictures, WithoutPicturesOnTheFacesOnlyTheDefinitionsAreAdded) {
    Frame frame;
    frame.width = 50;
    frame.height = 40;
    frame.drawnCount = 1;
    frame.faces[0] = {0, 2, 200, 3, {{{1, 2}, {30, 4}, {5, 35}}}, false};
    const std::string plain = frameToSvg(frame);
    const std::string none = frameToSvg(frame, {}, FacePictures{});
    EXPECT_TRUE(wellFormed(none));
    const auto body = [](const std::string& svg) { return svg.substr(svg.find("<rect")); };
    EXPECT_EQ(body(none), body(plain));
}

} // namespace
} // namespace kaleido
