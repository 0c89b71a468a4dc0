#include "turnsave.h"

#include "filewriter.h"
#include "turnsequence.h"

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace kaleido {

std::optional<ExportFailure> runTurnWhole(const ExportRequest& request,
                                          const TurnRunControl& control,
                                          const ScenePictures* pictures) {
    // A GIF and a GLB are one file each, whatever the name holds.
    const FormatKind kind = formatFacts(request.format).kind;
    if (kind == FormatKind::Run || kind == FormatKind::Motion ||
        !NamePattern::looksLikePattern(request.output)) {
        return runTurn(request, control, pictures);
    }
    // Only the file name is numbered; the folder is taken as it is.
    const QFileInfo target(QString::fromStdString(request.output));
    const std::string folder = target.absolutePath().toStdString();
    const std::string fileName = target.fileName().toStdString();
    std::string error;
    const std::optional<NamePattern> pattern = NamePattern::parse(fileName, error);
    if (!pattern) {
        ExportFailure failure = exportFailure(ExportFailure::Kind::BadPattern, request.output);
        failure.detail = error;
        return failure;
    }
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.kaleidozyklus-XXXXXX"));
    if (!staging.isValid()) {
        FileFailure failure{folder + "/", FileStep::Create, 0, staging.errorString().toStdString()};
        return fileExportFailure(std::move(failure));
    }
    // A percent sign in the folder's name stands for itself.
    QString stagingFolderPattern = staging.path();
    stagingFolderPattern.replace(QLatin1Char('%'), QStringLiteral("%%"));
    ExportRequest staged = request;
    staged.output = (stagingFolderPattern + QLatin1Char('/') + target.fileName()).toStdString();
    if (auto failure = runTurn(staged, control, pictures)) {
        return failure; // the staging folder goes with everything in it
    }
    // Each file is whole and on the disk already; moving it is one rename.
    const FileSteps& steps = systemFileSteps();
    const std::string stagingFolder = staging.path().toStdString();
    std::string lastMoved;
    for (std::int32_t k = 0; k < request.frames; ++k) {
        const std::string name = pattern->nameFor(k);
        lastMoved = folder + "/" + name;
        if (const int e = steps.replace(stagingFolder + "/" + name, lastMoved); e != 0) {
            return fileExportFailure(fileFailure(lastMoved, FileStep::Replace, e));
        }
    }
    if (const int e = steps.syncDirectory(lastMoved); e != 0) {
        return fileExportFailure(fileFailure(lastMoved, FileStep::SyncDirectory, e));
    }
    return std::nullopt;
}

} // namespace kaleido
