#include "lastfolder.h"

#include <QDir>
#include <QFileInfo>

namespace kaleido {
namespace {

// The run's memory: one folder for every dialog, as a user thinks of
// "where I was".
QString& lastFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString dialogFolder(QStandardPaths::StandardLocation usual) {
    if (!lastFolder().isEmpty() && QDir(lastFolder()).exists()) {
        return lastFolder();
    }
    const QString folder = QStandardPaths::writableLocation(usual);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

void rememberFolder(const QString& path) {
    if (!path.isEmpty()) {
        lastFolder() = QFileInfo(path).absolutePath();
    }
}

} // namespace kaleido
