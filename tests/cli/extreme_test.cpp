// Every setting at the ends of the 32-bit range and the surfaces at the ends
// of theirs, through the whole exporter. A 16384 x 16384 picture would take
// a gigabyte, so the largest sides are tried one at a time for pictures and
// together only for the text formats, which hold no pixels.
#include "exportrun.h"
#include "framepainter.h"
#include "scene.h"
#include "svgcheck.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kaleido {
namespace {

// Composes and paints the settings directly, without argument parsing or a file, so a difference
// from the exported PNG points at the path between the command line and the disk.
QImage expectedPng(const ExportSettings& settings) {
    auto scene = std::make_unique<Scene>();
    composeScene(settings, *scene);
    return paintFrame(scene->frame);
}

// One option is varied at a time while the rest keep their defaults, and even the two limits of
// the type have to be accepted with status 0.
TEST(ExportExtremes, EverySettingAtTheEndsOfTheRange) {
    const std::vector<std::int32_t> values{std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 23,
                                           std::numeric_limits<std::int32_t>::max()};
    QTemporaryDir dir;
    const std::string png = dir.filePath("x.png").toStdString();
    // Pairing an option's name with a pointer to its field lets the loop set the expected value
    // without going through the parser under test.
    const std::pair<const char*, std::int32_t ExportSettings::*> options[] = {
        {"--count", &ExportSettings::count},
        {"--elevation", &ExportSettings::elevation},
        {"--edge", &ExportSettings::edge},
        {"--turn", &ExportSettings::turn}};
    for (const auto& [option, field] : options) {
        for (const std::int32_t v : values) {
            SCOPED_TRACE(std::string(option) + " " + std::to_string(v));
            const ExportRun r = runExport({option, std::to_string(v), "-o", png});
            ASSERT_EQ(r.status, 0) << r.err;
            ExportSettings settings;
            settings.*field = v;
            // QImage equality also compares the pixel format, and a loaded PNG may come back in
            // another one, hence the conversion to RGB32 first.
            EXPECT_EQ(QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32),
                      expectedPng(settings));
            const ExportRun json = runExport({option, std::to_string(v), "-o", "-"});
            ASSERT_EQ(json.status, 0) << json.err;
            EXPECT_FALSE(QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).isNull());
        }
    }
}

struct SurfaceCase {
    const char* size;
    const char* file;
    int status;
};

// An empty surface is fine for SVG, JSON and OBJ but refused for PNG. A side of 16384 is accepted
// and 16385 refused, even for SVG.
TEST(ExportExtremes, SurfacesFromNothingToTheLargestSide) {
    const SurfaceCase cases[] = {
        {"0x0", "a.svg", 0},     {"0x0", "a.json", 0},        {"0x0", "a.obj", 0},
        {"0x0", "a.png", 2},     {"1x1", "a.png", 0},         {"16384x1", "a.png", 0},
        {"1x16384", "a.png", 0}, {"16384x16384", "a.svg", 0}, {"16384x16384", "a.json", 0},
        {"16385x1", "a.png", 2}, {"1x16385", "a.svg", 2},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.file);
        // A fresh directory per case, so the check that a refused run wrote nothing can't be
        // misled by an earlier case.
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        const ExportRun r = runExport({"--size", c.size, "-o", path.toStdString()});
        ASSERT_EQ(r.status, c.status) << r.err;
        if (c.status != 0) {
            EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err; // names the culprit
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        const std::string size(c.size);
        // For "16384x1" the x is at index 5, so the width is read from the first five characters
        // and the height from index 6 on.
        const int width = std::stoi(size.substr(0, size.find('x')));
        const int height = std::stoi(size.substr(size.find('x') + 1));
        if (path.endsWith(QLatin1String(".png"))) {
            EXPECT_EQ(QImage(path).size(), QSize(width, height));
        } else if (path.endsWith(QLatin1String(".svg"))) {
            EXPECT_TRUE(test::isRenderableSvgFile(path));
        } else {
            EXPECT_GT(QFileInfo(path).size(), 0);
        }
    }
}

} // namespace
} // namespace kaleido
