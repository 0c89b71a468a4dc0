// The paper net's steps for a small, a middle and the largest ring: the
// search for the largest hinge that fits a page, the faces' quarters, and
// the whole PDF as --net writes it.
#include "facequarters.h"
#include "fontapplication.h"
#include "netexport.h"
#include "netfont.h"
#include "netpage.h"
#include "papernet.h"
#include "rigidring.h"

#include <benchmark/benchmark.h>

namespace kaleido {
namespace {

void LargestHinge(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    KaleidoModel model;
    buildRigidRing(model, count, 120, 0);
    const NetReserve reserve = netPageReserve({PaperRing, count}, PaperA4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(largestHingeMm(model, PaperA4, reserve));
    }
}
BENCHMARK(LargestHinge)->Arg(6)->Arg(12)->Arg(22)->Unit(benchmark::kMillisecond);

void FaceQuarters(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            faceQuarters({PaperRing, static_cast<std::int32_t>(state.range(0))}, 60));
    }
}
BENCHMARK(FaceQuarters)->Arg(6)->Arg(12)->Arg(22)->Unit(benchmark::kMillisecond);

void NetPdf(benchmark::State& state) {
    startFontApplication();
    ExportSettings settings;
    settings.count = static_cast<std::int32_t>(state.range(0));
    settings.ring = RingModel::Rigid;
    const NetRequest request = netRequestFor(settings, OutputFormat::Pdf);
    for (auto _ : state) {
        QByteArray bytes;
        benchmark::DoNotOptimize(encodeNet(request, bytes));
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}
BENCHMARK(NetPdf)->Arg(6)->Arg(12)->Arg(22)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kaleido

BENCHMARK_MAIN();
