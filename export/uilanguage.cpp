/*
 * Walks the languages in order and lets the first English or German entry decide; an empty list
 * gives false.
 */
#include "uilanguage.h"

#include <QLocale>

namespace kaleido {

bool prefersEnglish(const QStringList& uiLanguages) {
    for (const QString& name : uiLanguages) {
        switch (QLocale(name).language()) {
        case QLocale::English:
            return true;
        case QLocale::German:
            return false;
        default:
            break;
        }
    }
    return false;
}

} // namespace kaleido
