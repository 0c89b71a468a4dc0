// The exporter's pieces beside floors of the same size: the PNG encoder
// alone, today's Qt PNG beside it, and one GIF frame. Floor makes a white
// 32-bit image and copies it once (as in redraw_bench); IndexFloor reads a
// picture once and writes a byte per pixel, the least any indexed encoder
// does before it compresses.
//
//   export_bench                 the figures tools/bench.sh prints
//   export_bench --png-sweep     every filter, zlib level and strategy, with sizes
#include "framepainter.h"
#include "gifwriter.h"
#include "offscreen.h"
#include "pngencoder.h"
#include "ratioreporter.h"
#include "scene.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {
namespace {

constexpr int DesignWidth = 793;
constexpr int DesignHeight = 669;
const std::string DesignTag = "793x669";
// Pictures a turn apart, encoded in turn: sizes are their mean.
constexpr int SampleTurns = 36;
constexpr int TurnsBetweenSamples = 10;

struct Picture {
    std::unique_ptr<Scene> scene;
    QImage image;
    std::vector<QRgb> colours;
};

std::unique_ptr<Scene> sceneAt(std::int32_t turn) {
    ExportSettings settings;
    settings.turn = turn;
    auto scene = std::make_unique<Scene>();
    composeScene(settings, *scene);
    return scene;
}

const std::vector<Picture>& samples() {
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> made;
        for (int i = 0; i < SampleTurns; ++i) {
            Picture p;
            p.scene = sceneAt(i * TurnsBetweenSamples);
            p.image = paintFrame(p.scene->frame);
            p.colours = pictureColours(p.scene->frame);
            made.push_back(std::move(p));
        }
        return made;
    }();
    return pictures;
}

void reportBytes(benchmark::State& state, double totalBytes) {
    state.counters["bytes"] = benchmark::Counter(totalBytes, benchmark::Counter::kAvgIterations);
}

void Floor(benchmark::State& state) {
    QImage surface(DesignWidth, DesignHeight, QImage::Format_RGB32);
    surface.fill(Qt::black);
    for (auto _ : state) {
        QImage image(DesignWidth, DesignHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        std::memcpy(surface.bits(), image.constBits(),
                    static_cast<std::size_t>(image.sizeInBytes()));
        benchmark::DoNotOptimize(surface.constBits());
    }
}

void IndexFloor(benchmark::State& state) {
    std::vector<std::uint8_t> indices;
    std::size_t next = 0;
    for (auto _ : state) {
        const Picture& p = samples()[next++ % samples().size()];
        PaletteIndexer indexer(p.colours);
        indices.resize(static_cast<std::size_t>(p.image.width()) *
                       static_cast<std::size_t>(p.image.height()));
        for (int y = 0; y < p.image.height(); ++y) {
            indexer.indexRow(reinterpret_cast<const QRgb*>(p.image.constScanLine(y)),
                             p.image.width(),
                             indices.data() + static_cast<std::size_t>(y) * DesignWidth);
        }
        benchmark::DoNotOptimize(indices.data());
    }
}

// The 32-bit PNG the exporter wrote before it had its own encoder.
void QtPng(benchmark::State& state) {
    std::size_t next = 0;
    double bytes = 0;
    for (auto _ : state) {
        const Picture& p = samples()[next++ % samples().size()];
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        p.image.save(&buffer, "PNG");
        bytes += static_cast<double>(png.size());
    }
    reportBytes(state, bytes);
}

void encodeWith(benchmark::State& state, const PngCompression& compression) {
    std::size_t next = 0;
    double bytes = 0;
    QByteArray png;
    std::string error;
    for (auto _ : state) {
        const Picture& p = samples()[next++ % samples().size()];
        if (encodeIndexedPng(p.image, p.colours, png, error, compression) != PngOutcome::Written) {
            state.SkipWithError(error.c_str());
            return;
        }
        bytes += static_cast<double>(png.size());
    }
    reportBytes(state, bytes);
}

void PngEncode(benchmark::State& state) {
    encodeWith(state, PngCompression{});
}

// One file of a PNG sequence as a worker makes it: compose, paint, encode.
void PngFrame(benchmark::State& state) {
    std::int32_t turn = 0;
    QByteArray png;
    std::string error;
    for (auto _ : state) {
        const auto scene = sceneAt(turn);
        turn = (turn + 1) % 360;
        const QImage image = paintFrame(scene->frame);
        encodeIndexedPng(image, pictureColours(scene->frame), png, error);
        benchmark::DoNotOptimize(png.constData());
    }
}

// One frame of a GIF as a worker makes it once the frame before is known as
// indices: compose, paint, index, encode what changed.
void GifFrame(benchmark::State& state) {
    const GifPalette palette = paletteForFaceCount(48);
    std::vector<std::uint8_t> previous;
    std::vector<std::uint8_t> current;
    indexImage(paintFrame(sceneAt(0)->frame), palette, previous);
    std::int32_t turn = 1;
    for (auto _ : state) {
        indexImage(paintFrame(sceneAt(turn)->frame), palette, current);
        turn = (turn + 1) % 360;
        const auto frame = encodeGifFrame(current, &previous, DesignWidth, DesignHeight, palette);
        benchmark::DoNotOptimize(frame->codeBlocks.constData());
        std::swap(previous, current);
    }
}

void registerFigures() {
    const auto add = [](const std::string& name, void (*run)(benchmark::State&)) {
        benchmark::RegisterBenchmark((name + "/" + DesignTag).c_str(), run)
            ->Unit(benchmark::kMicrosecond);
    };
    add("Floor", Floor);
    add("IndexFloor", IndexFloor);
    add("QtPng", QtPng);
    add("PngEncode", PngEncode);
    add("PngFrame", PngFrame);
    add("GifFrame", GifFrame);
}

void registerSweep() {
    constexpr std::array<std::pair<int, const char*>, 4> strategies{
        {{Z_DEFAULT_STRATEGY, "default"},
         {Z_FILTERED, "filtered"},
         {Z_RLE, "rle"},
         {Z_HUFFMAN_ONLY, "huffman"}}};
    for (int filter = 0; filter <= 4; ++filter) {
        for (int level = 1; level <= 9; ++level) {
            for (const auto& [strategy, name] : strategies) {
                const PngCompression c{filter, level, strategy};
                const std::string label = "Png/filter" + std::to_string(filter) + "/level" +
                                          std::to_string(level) + "/" + name + "/" + DesignTag;
                benchmark::RegisterBenchmark(label.c_str(), [c](benchmark::State& s) {
                    encodeWith(s, c);
                })->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

} // namespace
} // namespace kaleido

int main(int argc, char** argv) {
    kaleido::drawOffscreen();
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    bool sweep = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--png-sweep") {
            sweep = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    kaleido::samples(); // painted before any timing
    kaleido::registerFigures();
    if (sweep) {
        kaleido::registerSweep();
    }
    return kaleido::runBesideFloors({"Floor/", "IndexFloor/"});
}
