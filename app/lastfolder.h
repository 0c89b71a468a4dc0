#pragma once
// Where the file dialogs open: the folder of the file chosen last in this
// run, in any of them, or else the usual folder for what they hold. Nothing
// is kept between runs.

#include <QStandardPaths>
#include <QString>

namespace kaleido {

QString dialogFolder(QStandardPaths::StandardLocation usual);

// After a dialog gave `path`: its folder is where the next one opens.
void rememberFolder(const QString& path);

} // namespace kaleido
