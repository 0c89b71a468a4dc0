// The cost of one redraw and its parts, beside two floors of the same size:
// making a white 32-bit image and copying it once onto the surface (Floor),
// and the same clear and copy in memory that is already mapped (WarmFloor).
// The difference between the two is what the system charges for fresh
// memory, which on some machines is most of it.
#include "drawingpass.h"
#include "faceplacement.h"
#include "fillcrew.h"
#include "framepainter.h"
#include "kaleidomodel.h"
#include "offscreen.h"
#include "paintbox.h"
#include "picturerows.h"
#include "ratioreporter.h"
#include "rigidring.h"
#include "scenepictures.h"
#include "ukaleido.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kaleido {
namespace {

struct Surface {
    int width;
    int height;
};
constexpr Surface DesignSize{793, 669};
constexpr Surface LargeScreen{3840, 2160};
// The settings column beside the drawing surface.
constexpr int SettingsPanelWidth = 201;

std::string tag(Surface s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Large screens zoom in so that the ring fills them as it fills the window.
double scaleFor(Surface s) {
    return s.width > DesignSize.width ? 0.2 : 1.0;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per iteration: fresh memory costs a fault per page.
class FaultCounter {
public:
    explicit FaultCounter(benchmark::State& state) : state_(state), start_(minorFaults()) {}
    ~FaultCounter() {
        state_.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - start_),
                                                       benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    long start_;
};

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

// The rigid ring's build, which scales a count's cached poses; the first
// build, which computes them, runs before the timing.
void RigidRingBuild(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    auto model = std::make_unique<KaleidoModel>();
    buildRigidRing(*model, count, 120, 0);
    std::int32_t turn = 0;
    for (auto _ : state) {
        buildRigidRing(*model, count, 120, turn);
        turn = (turn + 1) % 360;
        benchmark::DoNotOptimize(model->Vertices.data());
    }
}
BENCHMARK(RigidRingBuild)->Arg(6)->Arg(12)->Arg(20);

// Tilt, projection, keys, sort, back-face test and shades. The pass tilts in
// place, so each round starts from a copy of one build instead of a build.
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

// Four pictures at the default turns placed on the ring: what a change of
// count, edge, elevation or pictures costs before the next redraw.
void FacePictureMapping(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    const std::vector<PictureFrame> pictures{
        {1024, 768, 0}, {1024, 768, 90}, {1024, 768, 180}, {1024, 768, 270}};
    for (auto _ : state) {
        const FacePictures faces = mapFacePictures({RingModel::Classic, count, 120}, 60, pictures);
        benchmark::DoNotOptimize(faces.faces.data());
    }
}
BENCHMARK(FacePictureMapping)->Arg(6)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

std::unique_ptr<Frame> frameFor(Surface s) {
    auto model = std::make_unique<KaleidoModel>();
    auto frame = std::make_unique<Frame>();
    kaleidober(*model, 12, 120, 0);
    Paintwmf(*model, {60, scaleFor(s), s.width, s.height}, *frame);
    return frame;
}

void copyOnto(const QImage& image, QImage& surface) {
    std::memcpy(surface.bits(), image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
}

void Floor(benchmark::State& state, Surface s) {
    QImage surface(s.width, s.height, QImage::Format_RGB32);
    surface.fill(Qt::black);
    const FaultCounter faults(state);
    for (auto _ : state) {
        QImage image(s.width, s.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        copyOnto(image, surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
}

void WarmFloor(benchmark::State& state, Surface s) {
    QImage surface(s.width, s.height, QImage::Format_RGB32);
    QImage image(s.width, s.height, QImage::Format_RGB32);
    surface.fill(Qt::black);
    image.fill(Qt::black);
    const FaultCounter faults(state);
    for (auto _ : state) {
        image.fill(Qt::white);
        copyOnto(image, surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
}

void PaintOnly(benchmark::State& state, Surface s) {
    const auto frame = frameFor(s);
    QImage image(s.width, s.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const FaultCounter faults(state);
    for (auto _ : state) {
        paintFaces(*frame, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

constexpr std::array<std::int32_t, 4> PictureTurns{0, 90, 180, 270};

QImage photographSized() {
    QImage picture(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
    }
    return picture;
}

// Paint with four photograph-sized pictures on the faces, placed and
// resampled for the view once, as the window does, before the timing.
void PicturePaintOnly(benchmark::State& state, Surface s, FillCrew* crew) {
    const auto frame = frameFor(s);
    ExportSettings settings;
    settings.width = s.width;
    settings.height = s.height;
    settings.scale = scaleFor(s);
    ScenePictures pictures;
    for (std::int32_t turn : PictureTurns) {
        pictures.images.push_back(photographSized());
        settings.pictures.push_back({std::to_string(turn) + ".png", turn});
    }
    placeScenePictures(settings, pictures);
    QImage image(s.width, s.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const FaultCounter faults(state);
    for (auto _ : state) {
        FaceImages images = faceImagesOf(&pictures);
        images.crew = crew;
        paintFaces(*frame, image, images);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void PicturePaintAlone(benchmark::State& state, Surface s) {
    PicturePaintOnly(state, s, nullptr);
}

// The same with the faces' pixels shared among the machine's threads, as
// the window shares them.
void PicturePaintShared(benchmark::State& state, Surface s) {
    FillCrew crew;
    state.counters["threads"] = crew.size();
    PicturePaintOnly(state, s, &crew);
}

// One animation tick of the real window with a drawing surface of this size:
// the next angle into the spin edit, whose change redraws (build, compose,
// picture, paint, present onto the backing store).
void WholeRedraw(benchmark::State& state, Surface s, RingModel ring, bool pictures = false,
                 FramePainter painter = {}) {
    Tfkaleido window(std::move(painter));
    window.RigidAction->setChecked(ring == RingModel::Rigid);
    window.MoebiusAction->setChecked(ring == RingModel::Moebius);
    const QTemporaryDir folder;
    if (pictures) {
        std::vector<WindowPicture> chosen;
        for (const std::int32_t turn : PictureTurns) {
            const QString path = folder.filePath(QStringLiteral("%1.png").arg(turn));
            if (!photographSized().save(path)) {
                state.SkipWithError("the pictures could not be written");
                return;
            }
            chosen.push_back({path, turn});
        }
        if (!window.setFacePictures(chosen)) {
            state.SkipWithError("the window did not take the pictures");
            return;
        }
    }
    window.resize(s.width + SettingsPanelWidth, s.height);
    window.show();
    QApplication::processEvents();
    if (window.Paintbox1->size() != QSize(s.width, s.height)) {
        state.SkipWithError("the drawing surface did not take the size asked for");
        return;
    }
    window.Scale = scaleFor(s);
    std::int64_t redraws = 0;
    QObject::connect(&window, &Tfkaleido::redrawn, [&redraws] { ++redraws; });
    window.Timer1Timer();
    const FaultCounter faults(state);
    redraws = 0;
    for (auto _ : state) {
        window.Timer1Timer();
    }
    if (redraws != state.iterations()) {
        state.SkipWithError("a tick did not redraw exactly once");
    }
}

void TurningRingRedraw(benchmark::State& state, Surface s) {
    WholeRedraw(state, s, RingModel::Classic);
}

// The same tick with four photograph-sized pictures on the faces: after the
// first, each tick only maps the pictures the placement prepared, and the
// window shares its large faces' rows among up to four of the threads the
// process may run on.
void PictureRedraw(benchmark::State& state, Surface s) {
    WholeRedraw(state, s, RingModel::Classic, true);
}

// And with every face painted on the calling thread alone, as on a machine
// of one core: what sharing the faces among threads gains.
void LonePictureRedraw(benchmark::State& state, Surface s) {
    auto pool = std::make_shared<PicturePool>();
    WholeRedraw(state, s, RingModel::Classic, true,
                [pool](const Frame& frame, const FaceImages& images) {
                    FaceImages alone = images;
                    alone.crew = nullptr;
                    return pool->paint(frame, alone);
                });
}

// The same tick with "Starre Tetraeder" on, beside it for comparison.
void RigidRingRedraw(benchmark::State& state, Surface s) {
    WholeRedraw(state, s, RingModel::Rigid);
}

// And with "Möbius-Ring": its poses are cached, so a tick costs what the
// others' do.
void MoebiusRingRedraw(benchmark::State& state, Surface s) {
    WholeRedraw(state, s, RingModel::Moebius);
}

void registerSized() {
    for (Surface s : {DesignSize, LargeScreen}) {
        const auto add = [&](const std::string& name, void (*run)(benchmark::State&, Surface)) {
            benchmark::RegisterBenchmark((name + "/" + tag(s)).c_str(), run, s)
                ->Unit(benchmark::kMicrosecond);
        };
        add("Floor", Floor);
        add("WarmFloor", WarmFloor);
        add("Paint", PaintOnly);
        add("PicturePaint", PicturePaintAlone);
        add("SharedPicturePaint", PicturePaintShared);
        add("Redraw", TurningRingRedraw);
        add("PictureRedraw", PictureRedraw);
        add("LonePictureRedraw", LonePictureRedraw);
        add("RigidRedraw", RigidRingRedraw);
        add("MoebiusRedraw", MoebiusRingRedraw);
    }
}

} // namespace
} // namespace kaleido

int main(int argc, char** argv) {
    kaleido::drawOffscreen();
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    kaleido::registerSized();
    return kaleido::runBesideFloors({"Floor/", "WarmFloor/", "Redraw/"});
}
