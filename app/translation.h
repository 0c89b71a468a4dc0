#pragma once
// The window's language. German is the language of the source and the
// default; English is used when the user's preferred languages put English
// before German. Any other language, and the C locale, keep German.

#include <QStringList>

class QCoreApplication;

namespace kaleido {

// True when English comes before German among `uiLanguages` (as
// QLocale::uiLanguages() lists them, most preferred first).
bool prefersEnglish(const QStringList& uiLanguages);

// Installs into `application` the window's English texts, or for German
// Qt's own German texts for its dialogs where they are installed. Returns
// whether the window's texts are English.
bool installTranslation(QCoreApplication& application, const QStringList& uiLanguages);

} // namespace kaleido
