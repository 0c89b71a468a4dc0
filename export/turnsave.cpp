#include "turnsave.h"

#include "turnsequence.h"

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

namespace kaleido {
namespace {

constexpr std::string_view ProgramName = "kaleidozyklus-export";

std::filesystem::path toPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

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
        err << ProgramName << ": cannot write into " << quoteArgument(folder) << ": "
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
    const std::string stagingFolder = staging.path().toStdString();
    for (std::int32_t k = 0; k < request.frames; ++k) {
        const std::string name = pattern->nameFor(k);
        std::error_code failure;
        std::filesystem::rename(toPath(stagingFolder + "/" + name), toPath(folder + "/" + name),
                                failure);
        if (failure) {
            err << ProgramName << ": cannot write " << quoteArgument(folder + "/" + name) << ": "
                << failure.message() << '\n';
            return ExitWriteFailed;
        }
    }
    return ExitOk;
}

} // namespace kaleido
