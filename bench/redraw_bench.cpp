// The cost of one redraw and its parts, beside the floor: making a white
// 32-bit image of the surface's size and copying it once, which no redraw
// can beat.
#include "drawingpass.h"
#include "framepainter.h"
#include "kaleidomodel.h"
#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>
#include <string>

namespace kaleido {
namespace {

struct Surface {
    int width;
    int height;
};
constexpr Surface DesignSize{793, 669};
constexpr Surface LargeScreen{3840, 2160};

std::string tag(Surface s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Large screens zoom in so that the ring fills them as it fills the window.
double scaleFor(Surface s) {
    return s.width > DesignSize.width ? 0.2 : 1.0;
}

void ModelBuild(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    auto model = std::make_unique<KaleidoModel>();
    std::int32_t turn = 0;
    for (auto _ : state) {
        kaleidober(*model, count, 120, turn);
        turn = (turn + 1) % 360;
        benchmark::DoNotOptimize(model->Vertices.data());
    }
}
BENCHMARK(ModelBuild)->Arg(6)->Arg(12)->Arg(20);

// Tilt, projection, keys, sort, back-face test and shades, on a fresh build
// each time (the pass tilts in place), with the build's own cost taken off.
void FrameComposition(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    kaleidober(*model, count, 120, 0);
    const auto pristine = std::make_unique<KaleidoModel>(*model);
    for (auto _ : state) {
        *model = *pristine;
        Paintwmf(*model, {60, 1.0, DesignSize.width, DesignSize.height}, *frame);
        benchmark::DoNotOptimize(frame->faces.data());
    }
}
BENCHMARK(FrameComposition)->Arg(6)->Arg(12)->Arg(20);

std::unique_ptr<Frame> frameFor(Surface s) {
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    kaleidober(*model, 12, 120, 0);
    Paintwmf(*model, {60, scaleFor(s), s.width, s.height}, *frame);
    return frame;
}

void Floor(benchmark::State& state, Surface s) {
    for (auto _ : state) {
        QImage image(s.width, s.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QImage copy = image.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}

void PaintOnly(benchmark::State& state, Surface s) {
    const auto frame = frameFor(s);
    QImage image(s.width, s.height, QImage::Format_RGB32);
    for (auto _ : state) {
        paintFaces(*frame, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// As the window does it: build, compose, a new white image, paint, and the
// one copy that puts it on the surface.
void WholeRedraw(benchmark::State& state, Surface s) {
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    std::int32_t turn = 0;
    for (auto _ : state) {
        kaleidober(*model, 12, 120, turn);
        Paintwmf(*model, {60, scaleFor(s), s.width, s.height}, *frame);
        const QImage image = paintFrame(*frame);
        QImage onSurface = image.copy();
        benchmark::DoNotOptimize(onSurface.constBits());
        turn = (turn + 1) % 360;
    }
}

void registerSized() {
    for (Surface s : {DesignSize, LargeScreen}) {
        benchmark::RegisterBenchmark(("Floor/" + tag(s)).c_str(), Floor, s)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Paint/" + tag(s)).c_str(), PaintOnly, s)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Redraw/" + tag(s)).c_str(), WholeRedraw, s)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace
} // namespace kaleido

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    kaleido::registerSized();
    kaleido::RatioReporter reporter("Floor/");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
