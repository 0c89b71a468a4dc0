// The ring to print for a small, a middle and the largest count: the
// search for the hinges that work, the links alone, and the whole 3MF and
// STL as the exporter writes them (the default hinge, its search included).
#include "printexport.h"
#include "printring.h"

#include <benchmark/benchmark.h>

namespace kaleido {
namespace {

RingModel ringOf(const benchmark::State& state) {
    return state.range(1) != 0 ? RingModel::Moebius : RingModel::Rigid;
}

void PrintHingeRange(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(printHinges(ringOf(state), count, DefaultClearanceMm));
    }
}

void PrintLinks(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const PrintRequest request{
        ringOf(state), count, double(printHinges(ringOf(state), count, DefaultClearanceMm).largest),
        DefaultClearanceMm, std::nullopt};
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildPrintRing(request));
    }
}

void PrintFile(benchmark::State& state, OutputFormat format) {
    PrintExportRequest request;
    request.ring = ringOf(state);
    request.count = static_cast<std::int32_t>(state.range(0));
    request.format = format;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        QByteArray out;
        benchmark::DoNotOptimize(encodePrint(request, out));
        bytes = out.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void Print3mf(benchmark::State& state) {
    PrintFile(state, OutputFormat::ThreeMf);
}
void PrintStl(benchmark::State& state) {
    PrintFile(state, OutputFormat::Stl);
}

// {count, moebius}
#define PRINT_COUNTS ->Args({6, 0})->Args({12, 0})->Args({22, 0})->Args({7, 1})->Args({22, 1})
BENCHMARK(PrintHingeRange) PRINT_COUNTS->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLinks) PRINT_COUNTS->Unit(benchmark::kMillisecond);
BENCHMARK(Print3mf) PRINT_COUNTS->Unit(benchmark::kMillisecond);
BENCHMARK(PrintStl) PRINT_COUNTS->Unit(benchmark::kMillisecond);
#undef PRINT_COUNTS

} // namespace
} // namespace kaleido

BENCHMARK_MAIN();
