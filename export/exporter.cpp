#include "exporter.h"

#include "framepainter.h"
#include "options.h"
#include "scene.h"
#include "stopsignal.h"
#include "textformats.h"
#include "turnexport.h"

#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <csignal>
#include <iostream>
#include <memory>
#include <ostream>

namespace kaleido {
namespace {

constexpr std::string_view ProgramName = "kaleidozyklus-export";
constexpr std::string_view Version = "1.0.0";

QByteArray toBytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray encodePng(const Frame& frame) {
    const QImage image = paintFrame(frame);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image saves nothing; an empty file must not pass for a picture.
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

} // namespace

QByteArray encodeScene(OutputFormat format, const Scene& scene) {
    switch (format) {
    case OutputFormat::Png:
        return encodePng(scene.frame);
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
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return "cannot write " + quoteArgument(path) + ": " + file.errorString().toStdString();
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        return "cannot write " + quoteArgument(path) + ": " + reason;
    }
    return {};
}

int runExporter(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const ParseOutcome parsed = parseExportArguments(args);
    if (!parsed.request) {
        err << ProgramName << ": " << parsed.error << '\n';
        return ExitUsage;
    }
    const ExportRequest& request = *parsed.request;
    if (request.help) {
        out << exportUsage();
        return ExitOk;
    }
    if (request.version) {
        out << ProgramName << ' ' << Version << '\n';
        return ExitOk;
    }
    if (request.format == OutputFormat::Gif || (request.framesGiven && request.output != "-") ||
        request.frames > 1) {
        const StopOnSignal stopper;
        TurnRunControl control(stopper.flag());
        control.progress = request.quiet ? ProgressStyle::Silent
                           : &err == &std::cerr && isatty(STDERR_FILENO) != 0
                               ? ProgressStyle::Bar
                               : ProgressStyle::Lines;
        control.stoppedStatus = [&stopper] {
            return ExitSignalBase + (stopper.signalNumber() != 0 ? stopper.signalNumber() : SIGINT);
        };
        return exportTurn(request, err, control);
    }
    const auto scene = std::make_unique<Scene>();
    composeScene(request.settings, *scene);
    const QByteArray bytes = encodeScene(request.format, *scene);
    if (bytes.isEmpty()) {
        err << ProgramName << ": " << pictureFailure(request.settings) << '\n';
        return ExitWriteFailed;
    }
    if (request.output == "-") {
        out.write(bytes.constData(), bytes.size());
        out.flush();
        return out ? ExitOk : ExitWriteFailed;
    }
    if (const std::string error = writeFileAtomically(request.output, bytes); !error.empty()) {
        err << ProgramName << ": " << error << '\n';
        return ExitWriteFailed;
    }
    return ExitOk;
}

} // namespace kaleido
