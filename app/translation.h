#pragma once
// The window's language, chosen by prefersEnglish (uilanguage.h).

#include "uilanguage.h"

#include <QStringList>

class QCoreApplication;

namespace kaleido {

// Installs into `application` the window's English texts, or for German
// Qt's own German texts for its dialogs where they are installed. Returns
// whether the window's texts are English.
bool installTranslation(QCoreApplication& application, const QStringList& uiLanguages);

} // namespace kaleido
