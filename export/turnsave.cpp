#include "turnsave.h"

#include "filewriter.h"
#include "turnsequence.h"

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace kaleido {
namespace {

constexpr std::string_view ProgramName = "kaleidozyklus-export";

} // namespace

int exportTurnWhole(const ExportRequest& request, std::ostream& err,
                    const TurnRunControl& control) {
    if (request.format == OutputFormat::Gif || !NamePattern::looksLikePattern(request.output)) {
        return exportTurn(request, err, control);
    }
    // Only the file name is numbered; the folder is taken as it is.
    const QFileInfo target(QString::fromStdString(request.output));
    const std::string folder = target.absolutePath().toStdString();
    const std::string fileName = target.fileName().toStdString();
    std::string error;
    const std::optional<NamePattern> pattern = NamePattern::parse(fileName, error);
    if (!pattern) {
        err << ProgramName << ": --output: " << error << '\n';
        return ExitUsage;
    }
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.kaleidozyklus-XXXXXX"));
    if (!staging.isValid()) {
        err << ProgramName << ": cannot write " << quoteArgument(folder + "/") << ": "
            << staging.errorString().toStdString() << '\n';
        return ExitWriteFailed;
    }
    // A percent sign in the folder's name stands for itself.
    QString stagingFolderPattern = staging.path();
    stagingFolderPattern.replace(QLatin1Char('%'), QStringLiteral("%%"));
    ExportRequest staged = request;
    staged.output = (stagingFolderPattern + QLatin1Char('/') + target.fileName()).toStdString();
    if (const int status = exportTurn(staged, err, control); status != ExitOk) {
        return status; // the staging folder goes with everything in it
    }
    // Each file is whole and on the disk already; moving it is one rename.
    const FileSteps& steps = systemFileSteps();
    const std::string stagingFolder = staging.path().toStdString();
    std::string lastMoved;
    for (std::int32_t k = 0; k < request.frames; ++k) {
        const std::string name = pattern->nameFor(k);
        lastMoved = folder + "/" + name;
        if (const int failure = steps.replace(stagingFolder + "/" + name, lastMoved);
            failure != 0) {
            err << ProgramName << ": cannot write " << quoteArgument(lastMoved) << ": "
                << systemErrorText(failure) << '\n';
            return ExitWriteFailed;
        }
    }
    if (const int failure = steps.syncDirectory(lastMoved); failure != 0) {
        err << ProgramName << ": cannot write " << quoteArgument(lastMoved) << ": "
            << systemErrorText(failure) << '\n';
        return ExitWriteFailed;
    }
    return ExitOk;
}

} // namespace kaleido
