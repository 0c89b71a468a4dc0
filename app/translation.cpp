#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kaleido {
namespace {

const char* const EnglishTexts = ":/i18n/kaleidozyklus_en.qm";

} // namespace

bool installTranslation(QCoreApplication& application, const QStringList& uiLanguages) {
    auto* translator = new QTranslator(&application);
    const bool english = prefersEnglish(uiLanguages);
    // Qt's dialogs (the file dialog, the buttons of a message box) speak
    // English of themselves; for German they take Qt's German texts if the
    // system has them.
    const bool loaded = english
                            ? translator->load(QString::fromLatin1(EnglishTexts))
                            : translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"),
                                               QStringLiteral("_"),
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return english;
}

} // namespace kaleido
