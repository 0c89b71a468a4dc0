/*
 * Carries out one export from the command line and turns its outcome into an exit status.
 * runExporter parses the arguments and catches what is thrown, while runRequest picks the branch:
 * a text, a paper net, a print file, a run of frames or a single picture. Failures come back as
 * ExportFailure values and pass through report, which words them and chooses the status. Each
 * branch that exports owns a StopOnSignal, whose flag goes down into the work and whose signal
 * number comes back up for the status. Messages go to `err`, so that `out` carries nothing but the
 * requested bytes or text.
 */
#include "exporter.h"

#include "exportfailure.h"
#include "filewriter.h"
#include "fontapplication.h"
#include "kaleido_version.h"
#include "netexport.h"
#include "options.h"
#include "pictureexport.h"
#include "printexport.h"
#include "stopsignal.h"
#include "turnsequence.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <string>

namespace kaleido {
namespace {

constexpr std::string_view ProgramName = "kaleidozyklus-export";
constexpr std::string_view Version = KALEIDO_VERSION;

// Standard output, checked: a failed write or flush gives one line naming
// the system's reason.
int writeStandardOutput(std::ostream& out, std::ostream& err, std::string_view text) {
    // Cleared first, because a stream reports failure without a reason and an errno left by some
    // earlier call would otherwise be taken for it.
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) {
        // A successful write may only have filled the stream's buffer, so an error such as a full
        // disk can first show here. After a failed write the flush is skipped and the errno stays
        // that of the write.
        out.flush();
    }
    if (out) {
        return ExitOk;
    }
    // Read before anything is printed, since writing to `err` may change errno. A failure that
    // left it at 0 is told as a general I/O error.
    const int reason = errno != 0 ? errno : EIO;
    err << ProgramName << ": write error on standard output: " << systemErrorText(reason) << '\n';
    return ExitWriteFailed;
}

// Says why nothing (or not all) was written; returns the exit status.
int report(const ExportFailure& failure, std::ostream& err,
           const std::function<int()>& stopSignal) {
    err << ProgramName << ": " << describe(failure) << '\n';
    if (failure.isStop()) {
        // `stopSignal` may be an empty function, which must not be called, and it may return 0
        // when no signal was noted. Both cases count as SIGINT, which gives 128 + 2 = 130; a
        // SIGTERM noted as 15 gives 143.
        const int signal = stopSignal ? stopSignal() : 0;
        return ExitSignalBase + (signal != 0 ? signal : SIGINT);
    }
    return failure.isUsage() ? ExitUsage : ExitWriteFailed;
}

// How much of each picture shows, unless asked to be quiet.
void reportShares(const ExportOptions& request, const ScenePictures& pictures, std::ostream& err) {
    if (request.quiet) {
        return;
    }
    // The shares run parallel to the pictures asked for, so `shownShare` must never be longer than
    // `settings.pictures`.
    for (std::size_t i = 0; i < pictures.faces.shownShare.size(); ++i) {
        err << ProgramName << ": "
            << shareLine(request.settings.pictures[i], pictures.faces.shownShare[i]) << '\n';
    }
}

// A stop while the pictures were read leaves the output unwritten.
std::optional<ExportFailure> forOutput(std::optional<ExportFailure> failure,
                                       const ExportOptions& request) {
    // The reading of scene pictures is given the settings but not the output path, so a stop gets
    // the path filled in here. Other failures pass through unchanged.
    if (failure && failure->isStop()) {
        failure->output = request.output;
    }
    return failure;
}

// The pictures read once for the whole export, and how much of each shows.
std::optional<ExportFailure> preparePictures(const ExportOptions& request, std::ostream& err,
                                             ScenePictures& pictures,
                                             const std::atomic<bool>& stop) {
    if (auto failure =
            forOutput(prepareScenePictures(request.settings, pictures, &stop), request)) {
        return failure;
    }
    reportShares(request, pictures, err);
    return std::nullopt;
}

// The paper net, in the language the user reads.
int runNet(const ExportOptions& request, std::ostream& out, std::ostream& err) {
    NetRequest net = netRequestFor(request.settings, request.format, request.paper, request.hingeMm,
                                   request.output);
    // The usual variable for reproducible output: it lets the environment fix the creation time.
    // getenv gives a null pointer when it is unset, and that is passed on as it is.
    net.createdAt = sourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"));
    // Must outlive the work below, which holds the address of its flag, and the lambda, which
    // refers to it.
    const StopOnSignal stopper;
    const auto stopSignal = [&stopper] { return stopper.signalNumber(); };
    const auto pictures = std::make_unique<ScenePictures>();
    if (!request.settings.pictures.empty()) {
        if (const auto failure =
                forOutput(prepareNetPictures(net, *pictures, &stopper.flag()), request)) {
            return report(*failure, err, stopSignal);
        }
        reportShares(request, *pictures, err);
    }
    // The PDF's and the SVG's texts are laid out in Qt's fonts.
    if (formatFacts(request.format).fonts) {
        // Has to come before both ways out below, to a file and to standard output, as both lay
        // out the same texts.
        startFontApplication();
    }
    if (request.output != "-") {
        const auto failure = exportNet(net, request.output, nullptr, &stopper.flag());
        return failure ? report(*failure, err, stopSignal) : ExitOk;
    }
    // The net is encoded whole in memory before the first byte goes out, so a failed encoding
    // leaves standard output empty.
    QByteArray bytes;
    if (const auto failure = encodeNet(net, bytes)) {
        return report(*failure, err, stopSignal);
    }
    return writeStandardOutput(
        out, err, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The ring to print, a .3mf or a .stl.
int runPrint(const ExportOptions& request, std::ostream& err) {
    PrintExportRequest print;
    print.ring = request.settings.ring;
    print.count = request.settings.count;
    print.hingeMm = request.hingeMm;
    print.clearanceMm = request.clearanceMm.value_or(DefaultClearanceMm);
    // Left unset, the turn is chosen by the export itself, and the pose it settled on is reported
    // further down.
    if (request.turnGiven) {
        print.turnDegrees = request.settings.turn;
    }
    print.format = request.format;
    print.output = request.output;
    const StopOnSignal stopper;
    const auto stopSignal = [&stopper] { return stopper.signalNumber(); };
    PrintMade made;
    const auto failure = exportPrint(print, request.output, &made, &stopper.flag());
    if (failure) {
        return report(*failure, err, stopSignal);
    }
    if (!request.quiet) {
        err << ProgramName << ": " << request.settings.count << " links, hinges " << made.hingeMm
            << " mm, " << std::lround(made.size.x) << " x " << std::lround(made.size.y) << " x "
            << std::lround(made.size.z) << " mm, " << made.knucklesPerHinge
            << " knuckles to a hinge";
        // The pose is told only when the user gave no turn. Links count from 0 in the code and
        // from 1 in the message, so link 0 reads as "link 1".
        if (!print.turnDegrees && made.pose.linksOnBed > 0) {
            err << ", printed as at " << made.pose.turnDegrees << "° with link "
                << made.pose.link + 1 << " face down";
        } else if (!print.turnDegrees) {
            err << ", printed as at " << made.pose.turnDegrees
                << "°, as low as it lies (no face of it can lie on the bed)";
        }
        err << '\n';
    }
    return ExitOk;
}

int runRequest(const ExportOptions& request, std::ostream& out, std::ostream& err) {
    // The order of these tests matters: help and version answer before any signal handling or
    // picture reading starts, and a net is settled before the format's kind is looked at.
    if (request.help) {
        return writeStandardOutput(out, err, exportUsage());
    }
    if (request.version) {
        return writeStandardOutput(out, err,
                                   std::string(ProgramName) + " " + std::string(Version) + "\n");
    }
    if (request.net) {
        return runNet(request, out, err);
    }
    if (formatFacts(request.format).kind == FormatKind::Print) {
        return runPrint(request, err);
    }
    const StopOnSignal stopper;
    const auto stopSignal = [&stopper] { return stopper.signalNumber(); };
    const auto pictures = std::make_unique<ScenePictures>();
    // Stays null without pictures, which tells the exports to go by the settings' own, an empty
    // list here.
    const ScenePictures* shared = nullptr;
    if (!request.settings.pictures.empty()) {
        if (const auto failure = preparePictures(request, err, *pictures, stopper.flag())) {
            return report(*failure, err, stopSignal);
        }
        shared = pictures.get();
    }
    // An explicit single frame whose file name holds a frame number is sent through the run, not
    // the plain picture export. Without the frames option the same name goes to exportPicture as
    // it stands.
    const bool numberedSingle = request.framesGiven && request.output != "-" &&
                                NamePattern::holdsFrameNumber(request.output);
    if (formatFacts(request.format).kind == FormatKind::Run || request.frames > 1 ||
        numberedSingle) {
        const TurnRunControl control(stopper.flag());
        // Comparing addresses makes sure that `err` really is the process's standard error: a
        // caller who passes a string stream gets lines, even when the program runs on a terminal.
        const bool onTerminal = &err == &std::cerr && standardErrorIsTerminal();
        const ProgressStyle style = request.quiet ? ProgressStyle::Silent
                                    : onTerminal  ? ProgressStyle::Bar
                                                  : ProgressStyle::Lines;
        return exportTurn(request, err, control, style, stopSignal, shared);
    }
    if (request.output != "-") {
        const auto failure = exportPicture(request.settings, request.format, request.output,
                                           &stopper.flag(), shared);
        return failure ? report(*failure, err, stopSignal) : ExitOk;
    }
    QByteArray bytes;
    if (const auto failure = encodePicture(request.settings, request.format, request.output, bytes,
                                           &stopper.flag(), shared)) {
        return report(*failure, err, stopSignal);
    }
    return writeStandardOutput(
        out, err, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

std::string shareLine(const PictureChoice& picture, double shownShare) {
    const std::string head =
        "picture " + quoteArgument(picture.path) + " at " + std::to_string(picture.turn) + "°: ";
    // Both ends are decided on the unrounded share, so what reaches the percentage lies strictly
    // between 0 and 1. There 0.004 rounds to 0 and is raised to 1, 0.997 rounds to 100 and is
    // lowered to 99, and 0.426 gives 43.
    if (shownShare >= 1.0) {
        return head + "all of it shows";
    }
    if (shownShare <= 0.0) {
        return head + "none of it shows";
    }
    // Never "0 %" or "100 %" for a part.
    const long percent = std::clamp(std::lround(shownShare * 100), 1L, 99L);
    return head + std::to_string(percent) +
           " % of it shows; other pictures take the faces that look at the viewer more squarely at "
           "their turns";
}

int exportTurn(const ExportRequest& request, std::ostream& err, const TurnRunControl& control,
               ProgressStyle style, const std::function<int()>& stopSignal,
               const ScenePictures* pictures) {
    ProgressReport progress(err, style, request.frames);
    // The caller's control is const, so a second one on the same stop flag wraps it: each hook
    // does its own reporting first and then calls the caller's, if there is one. The hooks refer
    // to locals of this function and are valid only until it returns.
    TurnRunControl reported(control.stop);
    reported.memoryAvailable = control.memoryAvailable;
    reported.afterFrame = [&](std::int32_t written) {
        progress.update(written);
        // Calling an empty std::function throws, hence the test before each forwarded hook.
        if (control.afterFrame) {
            control.afterFrame(written);
        }
    };
    reported.afterFrames = [&](std::int32_t written, bool completed) {
        progress.finish(written, completed);
        if (control.afterFrames) {
            control.afterFrames(written, completed);
        }
    };
    reported.threadsShort = [&](int started, int wanted) {
        // With 3 of 8 threads the line ends in "going on with 3"; with none started, the main
        // thread does the work alone.
        err << ProgramName << ": could start only " << started << " of " << wanted
            << " threads; going on with "
            << (started > 0 ? std::to_string(started) : std::string("the main thread alone"))
            << '\n';
        if (control.threadsShort) {
            control.threadsShort(started, wanted);
        }
    };
    const auto failure = runTurn(request, reported, pictures);
    return failure ? report(*failure, err, stopSignal) : ExitOk;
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
        return runRequest(*parsed.request, out, err);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to stand first to give the
        // message about memory, which is worded from the request's settings.
        err << ProgramName << ": " << describe(noMemoryFailure(parsed.request->settings)) << '\n';
    } catch (const std::exception& e) {
        err << ProgramName << ": " << e.what() << '\n';
    }
    // Reached only from the two handlers, so anything thrown ends with the status of a failed
    // write.
    return ExitWriteFailed;
}

} // namespace kaleido
