#include "turnexport.h"

#include "encodescene.h"
#include "filewriter.h"
#include "framememory.h"
#include "framepicture.h"
#include "gifwriter.h"
#include "gltfexport.h"
#include "indexhandover.h"
#include "parallelrender.h"
#include "pictureexport.h"
#include "picturepalette.h"
#include "processors.h"
#include "scene.h"
#include "turnsequence.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace kaleido {
namespace {

using Kind = ExportFailure::Kind;

constexpr std::int32_t FacesPerTetrahedron = 4;

// Text formats do not grow with the surface: a few hundred faces at most.
constexpr std::int64_t TextFrameBytes = 1 << 20;

// The memory one frame needs from its start to its write, at the most.
std::int64_t bytesPerFrame(OutputFormat format, std::int32_t width, std::int32_t height) {
    const std::int64_t pixels = std::int64_t{width} * std::int64_t{height};
    const std::int64_t perPixel = formatFacts(format).frameBytesPerPixel;
    return perPixel > 0 ? pixels * perPixel : TextFrameBytes;
}

struct RunPlan {
    std::vector<std::int32_t> angles;
    int threads = 1;
    int window = 1;
};

ExportFailure failureOf(Kind kind, const ExportRequest& request) {
    ExportFailure failure = exportFailure(kind, request.output);
    failure.frames = request.frames;
    return failure;
}

ExportFailure runEncodingFailure(const ExportRequest& request, std::string detail) {
    ExportFailure failure = encodingFailure(request.output, std::move(detail));
    failure.frames = request.frames;
    return failure;
}

// Why a GIF could not be written: the file's own failure if it has one,
// otherwise what giflib said.
ExportFailure gifFailure(const OutputFile& file, const ExportRequest& request,
                         const std::string& otherwise) {
    return file.failure() ? fileExportFailure(*file.failure())
                          : runEncodingFailure(request, otherwise);
}

std::unique_ptr<Scene> sceneAt(const ExportSettings& base, std::int32_t turn,
                               const ScenePictures* pictures) {
    ExportSettings settings = base;
    settings.turn = turn;
    auto scene = std::make_unique<Scene>();
    composeScene(settings, *scene, pictures);
    return scene;
}

// The one place that chooses a GIF's palette: the drawing's exact colours
// (white, navy and the shades), and with pictures on the faces the nearest
// of a palette fitted to them as well.
GifPalette gifPaletteFor(const ExportSettings& settings, const ScenePictures* pictures) {
    const std::int32_t faces = FacesPerTetrahedron * tetrahedraBuilt(settings);
    std::vector<QImage> textures;
    for (const std::vector<QImage>& levels : faceImagesOf(pictures).levels) {
        textures.push_back(levels.empty() ? QImage() : levels.front());
    }
    return gifPaletteForRun(faces, textures);
}

// The picture at `turn` as palette indices, or an error; false without one
// when `stop` is raised meanwhile.
bool indexedPicture(const ExportSettings& settings, std::int32_t turn,
                    const ScenePictures* pictures, const GifPalette& palette,
                    std::vector<std::uint8_t>& indices, std::string& error,
                    const std::atomic<bool>& stop) {
    const QImage image = paintFrameUnlessStopped(sceneAt(settings, turn, pictures)->frame, &stop,
                                                 faceImagesOf(pictures));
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

void reportWritten(std::int32_t written, const TurnRunControl& control) {
    if (control.afterFrame) {
        control.afterFrame(written);
    }
}

void reportFramesDone(std::int32_t written, bool completed, const TurnRunControl& control) {
    if (control.afterFrames) {
        control.afterFrames(written, completed);
    }
}

std::optional<ExportFailure> writeGif(const ExportRequest& request, const RunPlan& plan,
                                      std::int32_t step, const TurnRunControl& control,
                                      const ScenePictures* pictures) {
    const ExportSettings& settings = request.settings;
    const GifPalette palette = gifPaletteFor(settings, pictures);
    const int delay = gifDelayCentiseconds(step);
    const auto count = static_cast<std::int32_t>(plan.angles.size());

    OutputFile file(request.output);
    if (!file.open()) {
        return fileExportFailure(*file.failure());
    }
    GifStream stream([&file](std::string_view bytes) { return file.write(bytes); }, settings.width,
                     settings.height, palette);
    std::string error;
    if (!stream.begin(error)) {
        return gifFailure(file, request, error);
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
            painted = indexedPicture(settings, plan.angles[k], pictures, palette, *indices,
                                     work.error, control.stop);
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
                                    palette, &control.stop);
        return work;
    };
    std::int32_t written = 0;
    std::optional<ExportFailure> failure;
    const std::function<bool(std::int32_t, GifWork&)> consume = [&](std::int32_t k, GifWork& work) {
        if (!work.frame) {
            // A frame given up on for the stop request is no failure.
            failure = runEncodingFailure(request, work.error);
            return control.stop.load();
        }
        if (!stream.addFrame(*work.frame, delay, error)) {
            failure = gifFailure(file, request, error);
            return false;
        }
        written = k + 1;
        reportWritten(written, control);
        return true;
    };
    const RunOutcome outcome = runInOrder(count, plan.threads, plan.window, produce, consume,
                                          control.stop, control.threadsShort);
    const bool completed = outcome == RunOutcome::Completed && !control.stop.load();
    reportFramesDone(written, completed, control);
    if (outcome == RunOutcome::Failed) {
        return failure; // set by the frame that ended the run
    }
    if (!completed) {
        return failureOf(Kind::Stopped, request);
    }
    if (!stream.finish(error) || !file.commit()) {
        return gifFailure(file, request, error);
    }
    return std::nullopt;
}

std::optional<ExportFailure> writeFiles(const ExportRequest& request, const RunPlan& plan,
                                        const std::optional<NamePattern>& pattern,
                                        const TurnRunControl& control,
                                        const ScenePictures* pictures) {
    const auto count = static_cast<std::int32_t>(plan.angles.size());
    const std::function<FileWork(std::int32_t)> produce = [&](std::int32_t k) {
        return FileWork{encodeScene(
            request.format, *sceneAt(request.settings, plan.angles[k], pictures), &control.stop)};
    };
    std::optional<ExportFailure> failure;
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
        if (auto fileFailure = writeWholeFile(
                name, std::string_view(work.bytes.constData(),
                                       static_cast<std::size_t>(work.bytes.size())))) {
            failure = fileExportFailure(std::move(*fileFailure));
            failure->frame = k;
            failure->frames = count;
            failure->written = written;
            return false;
        }
        written = k + 1;
        reportWritten(written, control);
        return true;
    };
    const RunOutcome outcome = runInOrder(count, plan.threads, plan.window, produce, consume,
                                          control.stop, control.threadsShort);
    const bool completed = outcome == RunOutcome::Completed && written == count;
    reportFramesDone(written, completed, control);
    if (outcome == RunOutcome::Failed) {
        return failure; // set by the frame that ended the run
    }
    if (!completed) {
        ExportFailure stopped = failureOf(Kind::StoppedPartway, request);
        stopped.frames = count;
        stopped.written = written;
        return stopped;
    }
    return std::nullopt;
}

} // namespace

int gifDelayCentiseconds(std::int32_t step) {
    return std::max(step, MinGifDelayCentiseconds);
}

std::optional<ExportFailure> runTurn(const ExportRequest& request, const TurnRunControl& control,
                                     const ScenePictures* pictures) {
    if (request.output == "-") {
        return failureOf(Kind::StandardOutputRun, request);
    }
    if (formatFacts(request.format).kind == FormatKind::Motion) {
        return writeGlbFile(request, control, pictures); // the run is one animation
    }
    const bool gif = formatFacts(request.format).kind == FormatKind::Run;
    std::optional<NamePattern> pattern;
    if (!gif && NamePattern::looksLikePattern(request.output)) {
        std::string error;
        pattern = NamePattern::parse(request.output, error);
        if (!pattern) {
            ExportFailure failure = failureOf(Kind::BadPattern, request);
            failure.detail = error;
            return failure;
        }
    } else if (!gif && request.frames > 1) {
        return failureOf(Kind::NoFrameNumber, request);
    }
    const std::int32_t step = request.step.value_or(gif ? DefaultGifStep : 1);

    RunPlan plan;
    // Threads beyond the processors ours to run on would only take turns,
    // each holding a frame that the writer waits for.
    const int cores = static_cast<int>(processorsOurs());
    plan.threads = std::min(request.threads > 0 ? request.threads : cores, request.frames);
    const std::int64_t perFrame =
        bytesPerFrame(request.format, request.settings.width, request.settings.height);
    const std::int64_t available =
        control.memoryAvailable > 0 ? control.memoryAvailable : availableMemoryBytes();
    plan.threads = threadsWithin(perFrame, available, threadReservationBytes(), plan.threads);
    plan.window = framesInFlight(perFrame, available, plan.threads);
    if (plan.window == 0) {
        ExportFailure failure = failureOf(Kind::FrameTooLarge, request);
        failure.width = request.settings.width;
        failure.height = request.settings.height;
        failure.frameBytes = perFrame;
        failure.availableBytes = available;
        return failure;
    }
    plan.threads = std::min(plan.threads, plan.window);
    plan.angles = turnAngles(request.settings.turn, request.frames, step, request.reverse);
    // A frame without memory ends the run as data, so that no caller's thread
    // is left with the exception; the files are thrown away by then.
    try {
        // Read once for the whole run; every frame only reads them.
        const PicturesToDraw drawn = picturesToDraw(request.settings, request.format, pictures);
        if (drawn.failure) {
            return drawn.failure;
        }
        return gif ? writeGif(request, plan, step, control, drawn.pictures)
                   : writeFiles(request, plan, pattern, control, drawn.pictures);
    } catch (const std::bad_alloc&) {
        ExportFailure failure = noMemoryFailure(request.settings);
        failure.output = request.output;
        failure.frames = request.frames;
        return failure;
    }
}

} // namespace kaleido
