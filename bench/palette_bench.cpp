// The GIF palette for frames with pictures on their faces, at 1920x1080:
// indexing a frame that is mostly picture, once its cells are known
// (PictureIndex) and from a new palette each time (PictureIndexCold),
// beside the exact palette's indexing of a frame of the drawing alone
// (IndexFloor); and building the palette from one photo-sized picture.
#include "framepainter.h"
#include "nearestcolour.h"
#include "picturepalette.h"
#include "ratioreporter.h"
#include "scene.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
const std::string SizeTag = "1920x1080";
constexpr std::int32_t Faces = 48;

// Smooth colour waves with grain, like a photo.
QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t grain = 1;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 29) - 4;
            const auto level = [noise](double v) {
                return std::clamp(static_cast<int>(v) + noise, 0, 255);
            };
            line[x] = qRgb(level(128 + 100 * std::sin(x / 97.0 + y / 151.0)),
                           level(120 + 90 * std::sin(y / 71.0) * std::cos(x / 211.0)),
                           level(255.0 * (x + y) / (width + height)));
        }
    }
    return image;
}

struct Fixture {
    QImage picture = photoLike(Width, Height);
    QImage drawing;
    QImage frame; // the drawing with the picture over most of it
    GifPalette exact = paletteForFaceCount(Faces);
    GifPalette pictures;

    Fixture() {
        ExportSettings settings;
        settings.width = Width;
        settings.height = Height;
        Scene scene;
        composeScene(settings, scene);
        drawing = paintFrame(scene.frame);
        frame = drawing.copy();
        QPainter painter(&frame);
        painter.drawImage(Width / 8, Height / 8, picture.copy(0, 0, Width * 3 / 4, Height * 3 / 4));
        const QImage sources[] = {picture};
        pictures = paletteForPictures(Faces, sources);
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void IndexFloor(benchmark::State& state) {
    std::vector<std::uint8_t> indices;
    for (auto _ : state) {
        indexImage(fixture().drawing, fixture().exact, indices);
        benchmark::DoNotOptimize(indices.data());
    }
}

void PictureIndex(benchmark::State& state) {
    std::vector<std::uint8_t> indices;
    indexImage(fixture().frame, fixture().pictures, indices); // its cells filled
    for (auto _ : state) {
        indexImage(fixture().frame, fixture().pictures, indices);
        benchmark::DoNotOptimize(indices.data());
    }
}

void PictureIndexCold(benchmark::State& state) {
    std::vector<std::uint8_t> indices;
    for (auto _ : state) {
        state.PauseTiming();
        GifPalette palette = fixture().pictures;
        palette.nearest = std::make_shared<const NearestColours>(palette.colours);
        state.ResumeTiming();
        indexImage(fixture().frame, palette, indices);
        benchmark::DoNotOptimize(indices.data());
    }
}

void PaletteBuild(benchmark::State& state) {
    const QImage sources[] = {fixture().picture};
    for (auto _ : state) {
        const GifPalette palette = paletteForPictures(Faces, sources);
        benchmark::DoNotOptimize(palette.colours.data());
    }
}

} // namespace
} // namespace kaleido

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    kaleido::fixture(); // painted before any timing
    const auto add = [](const char* name, void (*run)(benchmark::State&)) {
        benchmark::RegisterBenchmark((std::string(name) + "/" + kaleido::SizeTag).c_str(), run)
            ->Unit(benchmark::kMillisecond);
    };
    add("IndexFloor", kaleido::IndexFloor);
    add("PictureIndex", kaleido::PictureIndex);
    add("PictureIndexCold", kaleido::PictureIndexCold);
    add("PaletteBuild", kaleido::PaletteBuild);
    kaleido::RatioReporter reporter({"IndexFloor/"});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
