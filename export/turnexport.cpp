#include "turnexport.h"

#include "exporter.h"
#include "filewriter.h"
#include "framememory.h"
#include "framepicture.h"
#include "gifwriter.h"
#include "indexhandover.h"
#include "options.h"
#include "parallelrender.h"
#include "scene.h"
#include "turnsequence.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace kaleido {
namespace {

constexpr std::string_view ProgramName = "kaleidozyklus-export";
constexpr std::int32_t FacesPerTetrahedron = 4;

struct RunPlan {
    std::vector<std::int32_t> angles;
    int threads = 1;
    int window = 1;
};

std::unique_ptr<Scene> sceneAt(const ExportSettings& base, std::int32_t turn) {
    ExportSettings settings = base;
    settings.turn = turn;
    auto scene = std::make_unique<Scene>();
    composeScene(settings, *scene);
    return scene;
}

// The picture at `turn` as palette indices, or an error; false without one
// when `stop` is raised meanwhile.
bool indexedPicture(const ExportSettings& settings, std::int32_t turn, const GifPalette& palette,
                    std::vector<std::uint8_t>& indices, std::string& error,
                    const std::atomic<bool>& stop) {
    const QImage image = paintFrameUnlessStopped(sceneAt(settings, turn)->frame, &stop);
    if (image.isNull()) {
        if (stop.load()) {
            return false;
        }
        throw std::bad_alloc(); // a frame of a run always has a size
    }
    if (!indexImage(image, palette, indices, &stop)) {
        if (!stop.load()) {
            error = "the picture holds a colour outside the GIF palette";
        }
        return false;
    }
    return true;
}

struct GifWork {
    std::optional<EncodedGifFrame> frame;
    std::string error;
};

struct FileWork {
    QByteArray bytes;
};

void reportWritten(std::int32_t written, ProgressReport& progress, const TurnRunControl& control) {
    progress.update(written);
    if (control.afterFrame) {
        control.afterFrame(written);
    }
}

void reportStop(std::ostream& err, std::string_view what) {
    err << ProgramName << ": stopped; " << what << '\n';
}

// Why a run could not write its file: the file's own reason if it has one.
std::string fileFailure(const OutputFile& file, const std::string& otherwise) {
    return file.error().empty() ? quoteArgument(file.path()) + ": " + otherwise : file.error();
}

void reportThreadsShort(std::ostream& err, int started, int wanted) {
    err << ProgramName << ": could start only " << started << " of " << wanted
        << " threads; going on with "
        << (started > 0 ? std::to_string(started) : std::string("the main thread alone")) << '\n';
}

int writeGif(const ExportRequest& request, const RunPlan& plan, std::int32_t step,
             std::ostream& err, const TurnRunControl& control) {
    const ExportSettings& settings = request.settings;
    const GifPalette palette =
        paletteForFaceCount(FacesPerTetrahedron * usableTetrahedronCount(settings.count));
    const int delay = gifDelayCentiseconds(step);
    const auto count = static_cast<std::int32_t>(plan.angles.size());

    OutputFile file(request.output);
    if (!file.open()) {
        err << ProgramName << ": " << file.error() << '\n';
        return ExitWriteFailed;
    }
    GifStream stream(file, settings.width, settings.height, palette);
    std::string error;
    if (!stream.begin(error)) {
        err << ProgramName << ": " << fileFailure(file, error) << '\n';
        return ExitWriteFailed;
    }

    // Each frame is stored as what changed since the one before. A worker
    // paints only its own frame, hands its indices on to the next frame's
    // worker and takes the previous frame's from the worker that painted it.
    IndexHandOver handOver(control.stop, plan.window);
    const std::function<GifWork(std::int32_t)> produce = [&](std::int32_t k) {
        GifWork work;
        FrameIndices current;
        bool painted = false;
        try {
            auto indices = std::make_shared<std::vector<std::uint8_t>>();
            painted = indexedPicture(settings, plan.angles[k], palette, *indices, work.error,
                                     control.stop);
            current = std::move(indices);
        } catch (...) {
            handOver.publish(k, nullptr); // the next frame must not wait for ever
            throw;
        }
        handOver.publish(k, painted ? current : nullptr);
        if (!painted) {
            return work;
        }
        FrameIndices previous;
        if (k > 0) {
            previous = handOver.take(k - 1);
            if (!previous) {
                work.error = "the frame before could not be made";
                return work;
            }
        }
        work.frame = encodeGifFrame(*current, previous.get(), settings.width, settings.height,
                                    palette, work.error, &control.stop);
        return work;
    };
    ProgressReport progress(err, control.progress, count);
    std::int32_t written = 0;
    const std::function<bool(std::int32_t, GifWork&)> consume = [&](std::int32_t k, GifWork& work) {
        if (!work.frame) {
            // A frame given up on for the stop request is no failure.
            error = quoteArgument(request.output) + ": " + work.error;
            return control.stop.load();
        }
        if (!stream.addFrame(*work.frame, delay, error)) {
            error = fileFailure(file, error);
            return false;
        }
        written = k + 1;
        reportWritten(written, progress, control);
        return true;
    };
    const RunOutcome outcome =
        runInOrder(count, plan.threads, plan.window, produce, consume, control.stop,
                   [&err](int started, int wanted) { reportThreadsShort(err, started, wanted); });
    const bool completed = outcome == RunOutcome::Completed && !control.stop.load();
    progress.finish(written, completed);
    if (outcome == RunOutcome::Failed) {
        err << ProgramName << ": " << error << '\n';
        return ExitWriteFailed;
    }
    if (!completed) {
        reportStop(err, quoteArgument(request.output) + " was not written");
        return control.stoppedStatus();
    }
    if (!stream.finish(error) || !file.commit()) {
        err << ProgramName << ": " << fileFailure(file, error) << '\n';
        return ExitWriteFailed;
    }
    return ExitOk;
}

int writeFiles(const ExportRequest& request, const RunPlan& plan,
               const std::optional<NamePattern>& pattern, std::ostream& err,
               const TurnRunControl& control) {
    const auto count = static_cast<std::int32_t>(plan.angles.size());
    const std::function<FileWork(std::int32_t)> produce = [&](std::int32_t k) {
        return FileWork{
            encodeScene(request.format, *sceneAt(request.settings, plan.angles[k]), &control.stop)};
    };
    ProgressReport progress(err, control.progress, count);
    std::string error;
    std::int32_t written = 0;
    const std::function<bool(std::int32_t, FileWork&)> consume = [&](std::int32_t k,
                                                                     FileWork& work) {
        if (work.bytes.isEmpty()) {
            if (control.stop.load()) {
                return true; // given up on for the stop request; the run ends now
            }
            throw std::bad_alloc(); // only a picture without memory comes out empty
        }
        const std::string name = pattern ? pattern->nameFor(k) : request.output;
        error = writeWholeFile(name, std::string_view(work.bytes.constData(),
                                                      static_cast<std::size_t>(work.bytes.size())));
        if (!error.empty()) {
            if (count > 1) {
                error += "; frame " + std::to_string(k) + " of " + std::to_string(count) + ", " +
                         std::to_string(written) + " written before it";
            }
            return false;
        }
        written = k + 1;
        reportWritten(written, progress, control);
        return true;
    };
    const RunOutcome outcome =
        runInOrder(count, plan.threads, plan.window, produce, consume, control.stop,
                   [&err](int started, int wanted) { reportThreadsShort(err, started, wanted); });
    const bool completed = outcome == RunOutcome::Completed && written == count;
    progress.finish(written, completed);
    if (outcome == RunOutcome::Failed) {
        err << ProgramName << ": " << error << '\n';
        return ExitWriteFailed;
    }
    if (!completed) {
        reportStop(err, std::to_string(written) + " of " + std::to_string(count) +
                            " files written, each of them whole");
        return control.stoppedStatus();
    }
    return ExitOk;
}

} // namespace

int gifDelayCentiseconds(std::int32_t step) {
    return std::max(step, MinGifDelayCentiseconds);
}

int exportTurn(const ExportRequest& request, std::ostream& err, const TurnRunControl& control) {
    if (request.output == "-") {
        err << ProgramName
            << ": --output: standard output takes one picture; give a file name for --frames\n";
        return ExitUsage;
    }
    const bool gif = request.format == OutputFormat::Gif;
    std::optional<NamePattern> pattern;
    if (!gif && NamePattern::looksLikePattern(request.output)) {
        std::string error;
        pattern = NamePattern::parse(request.output, error);
        if (!pattern) {
            err << ProgramName << ": --output: " << error << '\n';
            return ExitUsage;
        }
    } else if (!gif && request.frames > 1) {
        err << ProgramName << ": --output: " << quoteArgument(request.output)
            << " has no frame number; with --frames " << request.frames
            << " use %d or %0Nd in the name (such as turn-%03d.png)\n";
        return ExitUsage;
    }
    const std::int32_t step = request.step.value_or(gif ? DefaultGifStep : 1);

    RunPlan plan;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    plan.threads = std::min(request.threads > 0 ? request.threads : cores, request.frames);
    const std::int64_t perFrame =
        bytesPerFrame(request.format, request.settings.width, request.settings.height);
    const std::int64_t available =
        control.memoryAvailable > 0 ? control.memoryAvailable : availableMemoryBytes();
    plan.threads = threadsWithin(perFrame, available, threadReservationBytes(), plan.threads);
    plan.window = framesInFlight(perFrame, available, plan.threads);
    if (plan.window == 0) {
        constexpr std::int64_t MiB = std::int64_t{1} << 20;
        err << ProgramName << ": " << pictureFailure(request.settings) << " (a "
            << request.settings.width << "x" << request.settings.height << " frame needs about "
            << perFrame / MiB << " MiB, more than the " << available / MiB
            << " MiB of memory available; choose a smaller --size)\n";
        return ExitWriteFailed;
    }
    plan.threads = std::min(plan.threads, plan.window);
    plan.angles = turnAngles(request.settings.turn, request.frames, step, request.reverse);
    return gif ? writeGif(request, plan, step, err, control)
               : writeFiles(request, plan, pattern, err, control);
}

} // namespace kaleido
