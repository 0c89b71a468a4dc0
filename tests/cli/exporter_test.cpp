/*
 * Runs the exporter with argument lists and checks its exit status, its two output streams and the
 * files it writes. Most tests write into a temporary folder or to standard output with "-o -",
 * then read the result back as a picture, SVG text, JSON or a mesh. Some compare it with a scene
 * composed directly from the same settings, others with fixed numbers. Further tests cover limits
 * on the count, wrong arguments, failed writes, replaced files and extreme values.
 */
#include "exportrun.h"
#include "framepainter.h"
#include "scene.h"
#include "svgcheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// The reference for the comparisons: the same composition, reached without a command line or a
// file format in between.
std::unique_ptr<Scene> sceneFor(const ExportSettings& settings) {
    auto scene = std::make_unique<Scene>();
    composeScene(settings, *scene);
    return scene;
}

// A parse error is recorded without stopping the test, because a function that returns a value
// cannot use a fatal assertion. The caller then gets an empty object and its own checks fail too.
QJsonObject parseJson(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

class Exporter : public ::testing::Test {
protected:
    // Made anew for each test and deleted with it, so file names can repeat between tests.
    QTemporaryDir dir;
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
};

TEST_F(Exporter, PngHoldsExactlyThePaintedFrame) {
    const ExportRun r = runExport({"--turn", "33", "--count", "8", "-o", path("a.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage written(QString::fromStdString(path("a.png")));
    ExportSettings s;
    s.turn = 33;
    s.count = 8;
    const QImage expected = paintFrame(sceneFor(s)->frame);
    ASSERT_EQ(written.size(), QSize(793, 669));
    // A PNG may load in another pixel format than the painted frame has, so both are brought to
    // RGB32 before they are compared.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected);
}

// Of the 48 faces of the default ring, 4 for each of 12 tetrahedra, 24 are drawn. The first
// polygon is fixed down to its points and colour, which also pins the drawing order. Its fill af
// is 175 in decimal, the shade the default JSON gives for the same face.
TEST_F(Exporter, SvgHasOnePolygonPerDrawnFaceInDrawingOrder) {
    ASSERT_EQ(runExport({"-o", path("a.svg")}).status, 0);
    QFile file(QString::fromStdString(path("a.svg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string svg = file.readAll().toStdString();
    EXPECT_TRUE(test::isRenderableSvg(QByteArray::fromStdString(svg)));
    EXPECT_NE(svg.find("width=\"793\" height=\"669\""), std::string::npos);
    std::size_t polygons = 0;
    // The search resumes one character further on; from the same position it would find the same
    // polygon forever.
    for (auto at = svg.find("<polygon"); at != std::string::npos;
         at = svg.find("<polygon", at + 1)) {
        ++polygons;
    }
    EXPECT_EQ(polygons, 24u);
    const auto first = svg.find("<polygon");
    const std::string expected = "<polygon points=\"479,236 479,116 388,265\" fill=\"#afafff\"/>";
    EXPECT_EQ(svg.substr(first, expected.size()), expected);
    EXPECT_NE(svg.find("stroke=\"#000080\""), std::string::npos);
}

// Doubles are compared exactly, so the JSON has to carry enough digits to restore each one bit for
// bit. The turn is stored in radians: 30 degrees is pi / 6, or 0.5235987755982989. With a count of
// 12 there are 2 * 12 = 24 vertices, but the array holds 2 * 12 + 9 = 33 entries.
TEST_F(Exporter, JsonCarriesModelAndFrameToTheLastBit) {
    const ExportRun r = runExport({"--turn", "30", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject root = parseJson(r.out);
    ExportSettings s;
    s.turn = 30;
    const auto scene = sceneFor(s);

    const QJsonObject settings = root["settings"].toObject();
    EXPECT_EQ(settings["count"].toInt(), 12);
    EXPECT_EQ(settings["scale"].toDouble(), 1.0);
    EXPECT_FALSE(settings.contains("countUsed"));

    const QJsonObject model = root["model"].toObject();
    EXPECT_EQ(model["vertexCount"].toInt(), 24);
    EXPECT_EQ(model["turnAngle"].toDouble(), 0.5235987755982989);
    const QJsonArray vertices = model["vertices"].toArray();
    ASSERT_EQ(vertices.size(), 33);
    for (int i = 0; i < 33; ++i) {
        const QJsonArray v = vertices[i].toArray();
        EXPECT_EQ(v[0].toDouble(), scene->model.Vertices[i].x) << i;
        EXPECT_EQ(v[1].toDouble(), scene->model.Vertices[i].y) << i;
        EXPECT_EQ(v[2].toDouble(), scene->model.Vertices[i].z) << i;
    }
    const QJsonArray probes = model["probes"].toArray();
    ASSERT_EQ(probes.size(), 48);
    // A probe is a list of three points, so this is probe 5, its third point, and that point's y.
    EXPECT_EQ(probes[5].toArray()[2].toArray()[1].toDouble(), scene->model.ProbeC[5].y);
    // The last face names vertex 25, past the 24 of vertexCount but within the 33 entries written.
    EXPECT_EQ(model["faces"].toArray()[47].toArray(), (QJsonArray{23, 25, 24}));

    const QJsonArray faces = root["frame"].toObject()["faces"].toArray();
    ASSERT_EQ(faces.size(), scene->frame.drawnCount);
    const QJsonObject first = faces[0].toObject();
    EXPECT_EQ(first["position"].toInt(), scene->frame.faces[0].position);
    EXPECT_EQ(first["face"].toInt(), scene->frame.faces[0].face);
}

TEST_F(Exporter, DefaultJsonNamesTheFirstDrawnFace) {
    const QJsonObject root = parseJson(runExport({"-o", "-"}).out);
    const QJsonArray faces = root["frame"].toObject()["faces"].toArray();
    ASSERT_EQ(faces.size(), 24);
    const QJsonObject first = faces[0].toObject();
    EXPECT_EQ(first["position"].toInt(), 8);
    EXPECT_EQ(first["face"].toInt(), 20);
    EXPECT_EQ(first["shade"].toInt(), 175);
    EXPECT_EQ(first["points"].toArray(),
              (QJsonArray{QJsonArray{479, 236}, QJsonArray{479, 116}, QJsonArray{388, 265}}));
}

// The count used is held between 0 and 22, and countUsed appears only where that alters the
// request. For 23 the settings keep 23 and add countUsed 22, and the model has 4 * 22 = 88 faces
// and 2 * 22 + 9 = 53 vertex entries. For 22 there is no countUsed.
TEST_F(Exporter, CountPolicyIsReportedWhereItChangesTheCount) {
    const std::vector<std::pair<std::string, int>> cases{{"-2147483648", 0}, {"-1", 0},  {"0", 0},
                                                         {"1", 1},           {"22", 22}, {"23", 22},
                                                         {"2147483647", 22}};
    for (const auto& [count, used] : cases) {
        SCOPED_TRACE(count);
        const ExportRun r = runExport({"--count", count, "-o", "-"});
        ASSERT_EQ(r.status, 0) << r.err;
        const QJsonObject root = parseJson(r.out);
        const QJsonObject settings = root["settings"].toObject();
        EXPECT_EQ(settings["count"].toDouble(), std::stod(count));
        EXPECT_EQ(settings.contains("countUsed"), std::stoll(count) != used);
        if (settings.contains("countUsed")) {
            EXPECT_EQ(settings["countUsed"].toInt(), used);
        }
        const QJsonObject model = root["model"].toObject();
        EXPECT_EQ(model["faceCount"].toInt(), 4 * used);
        EXPECT_EQ(model["vertices"].toArray().size(), 2 * used + 9);
    }
}

// The faces keep the numbers as an OBJ file writes them, counted from 1, so they need 1 taken off
// before they index the vertices.
struct Mesh {
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<int, 3>> faces;
};

// Understands only vertex lines, triangles of bare vertex numbers and comments. Any other kind of
// line, even an empty one, is reported as a failure.
Mesh parseObj(const std::string& text) {
    Mesh mesh;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "v") {
            std::array<double, 3> v{};
            fields >> v[0] >> v[1] >> v[2];
            mesh.vertices.push_back(v);
        } else if (kind == "f") {
            std::array<int, 3> f{};
            fields >> f[0] >> f[1] >> f[2];
            mesh.faces.push_back(f);
        } else {
            EXPECT_EQ(kind, "#") << line;
        }
    }
    return mesh;
}

TEST_F(Exporter, ObjIsAClosedOutwardMesh) {
    for (int count : {6, 12, 20}) {
        SCOPED_TRACE(count);
        ASSERT_EQ(runExport({"--count", std::to_string(count), "--turn", "40", "-o", path("a.obj")})
                      .status,
                  0);
        QFile file(QString::fromStdString(path("a.obj")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Mesh mesh = parseObj(file.readAll().toStdString());
        // The mesh has only the 2 * count real vertices, 24 for a count of 12, without the 9
        // further entries found in the JSON.
        ASSERT_EQ(mesh.vertices.size(), 2u * count);
        ASSERT_EQ(mesh.faces.size(), 4u * count);
        std::map<std::pair<int, int>, int> edges;
        double volume = 0;
        for (const auto& f : mesh.faces) {
            for (int k = 0; k < 3; ++k) {
                // Checked before the numbers are used, since they index the vertices below.
                ASSERT_GE(f[k], 1);
                ASSERT_LE(f[k], 2 * count);
                // Edges are counted with their direction, in the order the face runs; the
                // remainder leads the third corner back to the first.
                ++edges[{f[k], f[(k + 1) % 3]}];
            }
            const auto& p = mesh.vertices[f[0] - 1];
            const auto& q = mesh.vertices[f[1] - 1];
            const auto& r = mesh.vertices[f[2] - 1];
            // Adds the determinant of the three corners, six times the signed volume of the
            // tetrahedron they span with the origin. Over a closed mesh the parts outside cancel,
            // and the sign tells which way the faces are wound.
            volume += p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                      p[2] * (q[0] * r[1] - q[1] * r[0]);
        }
        for (const auto& [edge, uses] : edges) {
            const auto reverse = std::make_pair(edge.second, edge.first);
            // In a closed mesh with consistent winding, neighbouring faces run along their shared
            // edge in opposite directions, so both directions are used equally often. A missing
            // reverse is added here with the count 0 and fails the comparison; adding to a
            // std::map does not disturb the running loop.
            EXPECT_EQ(uses, edges[reverse]) << edge.first << "-" << edge.second;
        }
        EXPECT_GT(volume, 0.0); // outward normals enclose a positive volume
    }
}

TEST_F(Exporter, UsageErrorsExitWithTwoAndOneLine) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--count", "x", "-o", "a.png"}, {"-o", "a.gif2"}, {"--bogus"}, {}}) {
        const ExportRun r = runExport(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.starts_with("kaleidozyklus-export: ")) << r.err;
        // The first line break is also the last character, so the message is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(Exporter, HelpAndVersionGoToStandardOutput) {
    const ExportRun help = runExport({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--zoom K"), std::string::npos);
    const ExportRun version = runExport({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("kaleidozyklus-export "));
}

// Failed writes end with status 1, unlike the 2 for wrong arguments. The second target is a
// directory of that name, which cannot be replaced by a file; the listing afterwards shows that
// directory alone, with no partial output beside it.
TEST_F(Exporter, AFileThatCannotBeWrittenLeavesNothingBehind) {
    const ExportRun missingDir = runExport({"-o", path("no/such/dir/a.png")});
    EXPECT_EQ(missingDir.status, 1);
    EXPECT_NE(missingDir.err.find("cannot write"), std::string::npos) << missingDir.err;

    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.svg"));
    const ExportRun onDirectory = runExport({"-o", path("taken.svg")});
    EXPECT_EQ(onDirectory.status, 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"taken.svg"});
}

TEST_F(Exporter, ReplacesAnExistingFileWhole) {
    {
        // The inner block closes the file, so its bytes are on disk before the export starts. The
        // old content is much longer than the new JSON: if it were only overwritten from the
        // start, leftover x characters would make the parse fail.
        QFile old(QString::fromStdString(path("a.json")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(std::string(100000, 'x').c_str());
    }
    ASSERT_EQ(runExport({"--count", "0", "-o", path("a.json")}).status, 0);
    QFile file(QString::fromStdString(path("a.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = parseJson(file.readAll().toStdString());
    EXPECT_EQ(root["model"].toObject()["vertices"].toArray().size(), 9);
}

// The numbers reach both ends of the 32-bit range. What the picture shows is left open; the run
// must succeed and the file must load as an image.
TEST_F(Exporter, ExtremeZoomAndSizesStillWriteAPicture) {
    const std::vector<std::vector<std::string>> cases{
        {"--zoom", "10000"},
        {"--zoom", "-10000"},
        {"--zoom", "2147483647"},
        {"--zoom", "170"},
        {"--size", "1x1"},
        {"--edge", "2147483647"},
        {"--zoom", "400", "--edge", "-2147483648", "--elevation", "-2147483648"}};
    // Taken by copy, because the output option is appended to each list.
    for (auto args : cases) {
        args.insert(args.end(), {"-o", path("z.png")});
        const ExportRun r = runExport(args);
        EXPECT_EQ(r.status, 0) << args[0] << " " << args[1] << ": " << r.err;
        EXPECT_FALSE(QImage(QString::fromStdString(path("z.png"))).isNull());
    }
}

} // namespace
} // namespace kaleido
