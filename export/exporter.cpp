/*
 * Turns a parsed command line into help text, a single picture or a run of pictures, and every
 * outcome into an exit status. runExporter parses and catches exceptions; runRequest chooses the
 * path. A single scene is composed, encoded completely in memory and then written to standard
 * output or through an OutputFile, while GIFs and numbered files go to exportTurn. One stop flag,
 * owned by runRequest, is handed down to the PNG encoder and the run, and is looked at again
 * between the steps of a single picture.
 */
#include "exporter.h"

#include "filewriter.h"
#include "framepicture.h"
#include "kaleido_version.h"
#include "options.h"
#include "pngencoder.h"
#include "progress.h"
#include "scene.h"
#include "stopsignal.h"
#include "textformats.h"
#include "turnexport.h"
#include "turnsequence.h"

#include <QImage>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>

namespace kaleido {
namespace {

constexpr std::string_view ProgramName = "kaleidozyklus-export";
constexpr std::string_view Version = KALEIDO_VERSION;

QByteArray toBytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Empty bytes mean either a stop or a failure; the caller tells them apart by looking at the stop
// flag.
QByteArray encodePng(const Frame& frame, const std::atomic<bool>* stop) {
    const QImage image = paintFrameUnlessStopped(frame, stop);
    QByteArray bytes;
    std::string error;
    // A null image saves nothing; an empty file must not pass for a picture.
    if (image.isNull() || encodeIndexedPng(image, pictureColours(frame), bytes, error, {}, stop) !=
                              PngOutcome::Written) {
        return {};
    }
    return bytes;
}

// Standard output, checked: a failed write or flush gives one line naming
// the system's reason.
int writeStandardOutput(std::ostream& out, std::ostream& err, std::string_view text) {
    // Streams need not set errno, so an old value is cleared first; if it is still 0 after a
    // failure, EIO is reported instead.
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) {
        out.flush();
    }
    if (out) {
        return ExitOk;
    }
    const int reason = errno != 0 ? errno : EIO;
    err << ProgramName << ": write error on standard output: " << systemErrorText(reason) << '\n';
    return ExitWriteFailed;
}

// A view without a copy: it is valid only while the array lives and stays unchanged.
std::string_view bytesOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

int runRequest(const ExportRequest& request, std::ostream& out, std::ostream& err) {
    if (request.help) {
        return writeStandardOutput(out, err, exportUsage());
    }
    if (request.version) {
        return writeStandardOutput(out, err,
                                   std::string(ProgramName) + " " + std::string(Version) + "\n");
    }
    const StopOnSignal stopper;
    // With no signal number recorded, SIGINT stands in, so the status is never the bare
    // ExitSignalBase.
    const auto stoppedStatus = [&stopper] {
        return ExitSignalBase + (stopper.signalNumber() != 0 ? stopper.signalNumber() : SIGINT);
    };
    const auto reportStopped = [&] {
        err << ProgramName << ": stopped; " << quoteArgument(request.output)
            << " was not written\n";
        return stoppedStatus();
    };
    // With --frames 1 and a name such as turn-%03d.png the run path is taken, as for more frames.
    // Without --frames the single path uses the name as it stands.
    const bool numberedSingle = request.framesGiven && request.output != "-" &&
                                NamePattern::holdsFrameNumber(request.output);
    if (request.format == OutputFormat::Gif || request.frames > 1 || numberedSingle) {
        TurnRunControl control(stopper.flag());
        // The address is compared because err may be another stream; a bar is drawn only when
        // messages really go to a terminal.
        const bool onTerminal = &err == &std::cerr && standardErrorIsTerminal();
        control.progress = request.quiet ? ProgressStyle::Silent
                           : onTerminal  ? ProgressStyle::Bar
                                         : ProgressStyle::Lines;
        control.stoppedStatus = stoppedStatus;
        return exportTurn(request, err, control);
    }
    const auto scene = std::make_unique<Scene>();
    composeScene(request.settings, *scene);
    const QByteArray bytes = encodeScene(request.format, *scene, &stopper.flag());
    // This has to come before the empty check: a stopped PNG is empty too and would be reported as
    // out of memory.
    if (stopper.flag().load()) {
        return reportStopped();
    }
    if (bytes.isEmpty()) {
        throw std::bad_alloc(); // only a picture without memory comes out empty
    }
    if (request.output == "-") {
        return writeStandardOutput(out, err, bytesOf(bytes));
    }
    // Until commit, a regular file's bytes sit in a temporary one. The early returns below need no
    // cleanup, since the destructor discards whatever was not committed.
    OutputFile file(request.output);
    if (!file.open() || !file.write(bytesOf(bytes))) {
        err << ProgramName << ": " << file.error() << '\n';
        return ExitWriteFailed;
    }
    // The last moment a stop can still keep the old file.
    if (stopper.flag().load()) {
        return reportStopped();
    }
    if (!file.commit()) {
        err << ProgramName << ": " << file.error() << '\n';
        return ExitWriteFailed;
    }
    return ExitOk;
}

} // namespace

// Only the PNG branch heeds stop; the text formats run to the end, so callers must check the flag
// themselves.
QByteArray encodeScene(OutputFormat format, const Scene& scene, const std::atomic<bool>* stop) {
    switch (format) {
    case OutputFormat::Png:
        return encodePng(scene.frame, stop);
    case OutputFormat::Svg:
        return toBytes(frameToSvg(scene.frame));
    case OutputFormat::Obj:
        return toBytes(sceneToObj(scene));
    case OutputFormat::Json:
    case OutputFormat::Gif: // a run of its own, never a single scene
        break;
    }
    return toBytes(sceneToJson(scene));
}

std::string pictureFailure(const ExportSettings& settings) {
    return "cannot make a " + std::to_string(settings.width) + "x" +
           std::to_string(settings.height) + " picture: out of memory";
}

std::string writeFileAtomically(const std::string& path, const QByteArray& bytes) {
    return writeWholeFile(path, bytesOf(bytes));
}

int runExporter(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const ParseOutcome parsed = parseExportArguments(args);
    if (!parsed.request) {
        err << ProgramName << ": " << parsed.error << '\n';
        return ExitUsage;
    }
    // Whatever is thrown, the files are already thrown away by the time it
    // arrives here; what is left is to say why.
    try {
        // bad_alloc derives from std::exception, so its handler has to come first to give the
        // message with the picture size. Both handlers end in ExitWriteFailed.
        return runRequest(*parsed.request, out, err);
    } catch (const std::bad_alloc&) {
        err << ProgramName << ": " << pictureFailure(parsed.request->settings) << '\n';
    } catch (const std::exception& e) {
        err << ProgramName << ": " << e.what() << '\n';
    }
    return ExitWriteFailed;
}

} // namespace kaleido
