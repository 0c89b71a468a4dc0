// The GIF palette for frames with pictures on their faces, at 1920x1080:
// indexing a frame that is mostly picture, once its cells are known
// (PictureIndex) and from a new palette each time (PictureIndexCold),
// beside the exact palette's indexing of a frame of the drawing alone
// (IndexFloor), with the error diffused and to the nearest entry alone; and
// building the palette from one photo-sized picture. Before the timings, what
// the diffusion does to such frames: their error, also blurred as the eye
// sees it (banding), and their size.
#include "ditherquality.h"
#include "framepainter.h"
#include "nearestcolour.h"
#include "offscreen.h"
#include "picturepalette.h"
#include "ratioreporter.h"
#include "scene.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
const std::string SizeTag = "1920x1080";
constexpr std::int32_t Faces = 48;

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
        frame = framed(picture);
        const QImage sources[] = {picture};
        pictures = paletteForPictures(Faces, sources);
    }

    QImage framed(const QImage& shown) const {
        QImage made = drawing.copy();
        QPainter painter(&made);
        painter.drawImage(Width / 8, Height / 8, shown.copy(0, 0, Width * 3 / 4, Height * 3 / 4));
        return made;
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

void PictureIndexNearest(benchmark::State& state) {
    GifPalette palette = fixture().pictures;
    palette.diffuse = false;
    std::vector<std::uint8_t> indices;
    indexImage(fixture().frame, palette, indices);
    for (auto _ : state) {
        indexImage(fixture().frame, palette, indices);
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

void reportDithering() {
    struct Shown {
        const char* name;
        QImage picture;
    };
    const Shown pictures[] = {{"photo-like waves with grain", fixture().picture},
                              {"smooth gradient", smoothGradient(Width, Height)},
                              {"plasma clouds", plasma(Width, Height)}};
    std::printf("A GIF frame of %s, a picture over most of it, indexed against the picture's\n"
                "palette; mean error a pixel and primary, plain and after a 5x5 binomial blur of\n"
                "both (banding), and the frame's compressed size:\n",
                SizeTag.c_str());
    std::printf("  %-28s %-16s %11s %13s %12s\n", "picture", "indexing", "pixel error",
                "blurred error", "frame bytes");
    for (const Shown& shown : pictures) {
        const QImage sources[] = {shown.picture};
        const QImage frame = fixture().framed(shown.picture);
        for (const bool diffuse : {false, true}) {
            GifPalette palette = paletteForPictures(Faces, sources);
            palette.diffuse = diffuse;
            const FrameQuality q = qualityOf(frame, palette);
            std::printf("  %-28s %-16s %11.2f %13.2f %12lld\n", diffuse ? "" : shown.name,
                        diffuse ? "error diffusion" : "nearest entry", q.pixelError, q.blurredError,
                        static_cast<long long>(q.bytes));
        }
    }
    std::printf("\n");
}

} // namespace
} // namespace kaleido

int main(int argc, char** argv) {
    kaleido::drawOffscreen();
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    kaleido::fixture(); // painted before any timing
    kaleido::reportDithering();
    const auto add = [](const char* name, void (*run)(benchmark::State&)) {
        benchmark::RegisterBenchmark((std::string(name) + "/" + kaleido::SizeTag).c_str(), run)
            ->Unit(benchmark::kMillisecond);
    };
    add("IndexFloor", kaleido::IndexFloor);
    add("PictureIndex", kaleido::PictureIndex);
    add("PictureIndexNearest", kaleido::PictureIndexNearest);
    add("PictureIndexCold", kaleido::PictureIndexCold);
    add("PaletteBuild", kaleido::PaletteBuild);
    return kaleido::runBesideFloors({"IndexFloor/"});
}
