// --scale and --pixel-ratio: the window's exact zoom divisor and the density
// of its screen, so that every picture it saves can be made again here.
#include "encodescene.h"
#include "exporter.h"
#include "exportrun.h"
#include "options.h"
#include "scene.h"
#include "textformats.h"
#include "zoom.h"

#include <gtest/gtest.h>

#include <memory>

namespace kaleido {
namespace {

ParseOutcome parse(std::vector<std::string_view> args) {
    return parseExportArguments(args);
}

TEST(ScaleOptionsTest, AcceptOnlyPositiveFiniteNumbers) {
    const struct {
        const char* option;
        const char* value;
        bool accepted;
    } cases[] = {
        {"--scale", "0.8264462809917356", true},
        {"--scale", "+2", true},
        {"--scale", "1e-300", true},
        {"--scale", "0", false},
        {"--scale", "-1", false},
        {"--scale", "inf", false},
        {"--scale", "nan", false},
        {"--scale", "1.5x", false},
        {"--scale", "", false},
        {"--scale", " 1", false},
        {"--pixel-ratio", "1.5", true},
        {"--pixel-ratio", "2", true},
        {"--pixel-ratio", "0", false},
        {"--pixel-ratio", "1e999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        const ParseOutcome r = parse({c.option, c.value, "-o", "x.png"});
        EXPECT_EQ(r.request.has_value(), c.accepted) << r.error;
        if (!c.accepted) {
            EXPECT_EQ(r.error.rfind(std::string(c.option) + ": ", 0), 0u) << r.error;
        }
    }
}

TEST(ScaleOptionsTest, TheExactScaleTakesThePlaceOfTheClicks) {
    const double twoClicks = scaleAfterClicks(2);
    const ParseOutcome r = parse({"--zoom", "5", "--scale", "0.8264462809917356", "-o", "-"});
    ASSERT_TRUE(r.request) << r.error;
    EXPECT_EQ(r.request->settings.scale, twoClicks); // read back to the last bit
    auto scene = std::make_unique<Scene>();
    composeScene(r.request->settings, *scene);
    EXPECT_EQ(scene->scale, twoClicks);
    auto clicked = std::make_unique<Scene>();
    ExportSettings byClicks;
    byClicks.zoom = 2;
    composeScene(byClicks, *clicked);
    EXPECT_EQ(sceneToJson(*scene).substr(sceneToJson(*scene).find("\"model\"")),
              sceneToJson(*clicked).substr(sceneToJson(*clicked).find("\"model\"")));
}

TEST(ScaleOptionsTest, JsonAndObjRecordTheScaleAndTheRatio) {
    const ExportRun json = runExport({"--scale", "0.1", "--pixel-ratio", "1.25", "-o", "-"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"scale\": 0.1, "), std::string::npos);
    EXPECT_NE(json.out.find("\"pixelRatio\": 1.25}"), std::string::npos);
    const ExportRun plain = runExport({"-o", "-"});
    EXPECT_EQ(plain.out.find("pixelRatio"), std::string::npos);

    ExportSettings s;
    s.scale = 0.1;
    s.pixelRatio = 1.5;
    auto scene = std::make_unique<Scene>();
    composeScene(s, *scene);
    const std::string obj = sceneToObj(*scene);
    EXPECT_NE(obj.find(" --zoom 0 --scale 0.1 --size 793x669 --pixel-ratio 1.5 "),
              std::string::npos)
        << obj.substr(0, obj.find('\n'));
}

TEST(ScaleOptionsTest, ARatioDrawsTheSamePictureOnMorePixels) {
    // At ratio 2 on twice the pixels every corner lands on twice its place,
    // give or take the rounding at ratio 1 and the centre, which is the
    // middle of the device pixels (793, not 2 x 396).
    ExportSettings one;
    ExportSettings two;
    two.pixelRatio = 2.0;
    two.width = 2 * one.width;
    two.height = 2 * one.height;
    auto a = std::make_unique<Scene>();
    auto b = std::make_unique<Scene>();
    composeScene(one, *a);
    composeScene(two, *b);
    ASSERT_EQ(a->frame.drawnCount, b->frame.drawnCount);
    for (std::int32_t i = 0; i < a->frame.drawnCount; ++i) {
        for (std::int32_t k = 0; k < a->frame.faces[i].cornerCount; ++k) {
            EXPECT_NEAR(b->frame.faces[i].corners[k].x, 2 * a->frame.faces[i].corners[k].x, 2);
            EXPECT_NEAR(b->frame.faces[i].corners[k].y, 2 * a->frame.faces[i].corners[k].y, 2);
        }
    }
}

TEST(ScaleOptionsTest, APngRecordsNoDensityOfTheScreenItWasMadeOn) {
    // The window and the exporter run on different screens, or none; their
    // files must still be the same bytes, so nothing of the screen goes in.
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        auto scene = std::make_unique<Scene>();
        ExportSettings s;
        s.pixelRatio = ratio;
        composeScene(s, *scene);
        const QByteArray png = encodeScene(OutputFormat::Png, *scene);
        ASSERT_FALSE(png.isEmpty());
        EXPECT_FALSE(png.contains("pHYs"));
    }
}

} // namespace
} // namespace kaleido
