/*
 * Looks up the number of a failed write in a table of German sentences and builds the message
 * around the one found. The functions nest: windowFailureReason hands a file's failure to
 * fileFailureText, which takes its reason from fileReasonText, while other kinds of failure go to
 * saveFailureReason. The texts are translated at each call, not when the table is built.
 */
#include "filefailuretext.h"

#include "turnsavejob.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>

namespace kaleido {
namespace {

// `text` is the untranslated source, only marked for translation. Its context in the table must
// equal the one fileReasonText passes to translate, or the lookup finds no translation and the
// German text appears.
struct ErrorText {
    int number;
    const char* text;
};

// On Windows the file writer carries the system's errors as these numbers
// too (a missing path as ENOENT, a full disk or quota as ENOSPC, ...).
const auto ErrorTexts = std::to_array<ErrorText>({
    {ENOENT, QT_TRANSLATE_NOOP("kaleido::FileFailureText", "Den Ordner gibt es nicht.")},
    {EACCES, QT_TRANSLATE_NOOP("kaleido::FileFailureText",
                               "Dort darf diese Datei nicht geschrieben werden (keine "
                               "Berechtigung).")},
    {EPERM, QT_TRANSLATE_NOOP("kaleido::FileFailureText",
                              "Dort darf diese Datei nicht geschrieben werden (keine "
                              "Berechtigung).")},
    {ENOSPC,
     QT_TRANSLATE_NOOP("kaleido::FileFailureText", "Auf dem Datenträger ist kein Platz mehr.")},
#ifdef EDQUOT
    {EDQUOT,
     QT_TRANSLATE_NOOP("kaleido::FileFailureText", "Auf dem Datenträger ist kein Platz mehr.")},
#endif
    {EROFS, QT_TRANSLATE_NOOP("kaleido::FileFailureText", "Der Datenträger ist schreibgeschützt.")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("kaleido::FileFailureText", "Der Dateiname ist zu lang.")},
    {EISDIR, QT_TRANSLATE_NOOP("kaleido::FileFailureText",
                               "Dort gibt es schon einen Ordner mit diesem Namen.")},
});

} // namespace

QString fileReasonText(const FileFailure& failure) {
    for (const ErrorText& known : ErrorTexts) {
        if (known.number == failure.number) {
            return QCoreApplication::translate("kaleido::FileFailureText", known.text);
        }
    }
    return QString::fromStdString(failure.reason);
}

QString fileFailureText(const FileFailure& failure) {
    // Both values go into one arg call, so a "%2" within the path is not taken for the place of
    // the reason.
    return QCoreApplication::translate("kaleido::FileFailureText", "„%1“: %2")
        .arg(QString::fromStdString(failure.path), fileReasonText(failure));
}

QString windowFailureReason(const ExportFailure& failure) {
    if (failure.kind == ExportFailure::Kind::File) {
        QString text = fileFailureText(failure.file);
        // The position is given only in a run of several frames. Frame 3 of 10 with 2 written adds
        // the line "Bild 3 von 10; 2 davor gespeichert."
        if (failure.frame && failure.frames > 1) {
            text += QLatin1Char('\n') +
                    QCoreApplication::translate("kaleido::FileFailureText",
                                                "Bild %1 von %2; %3 davor gespeichert.")
                        .arg(*failure.frame)
                        .arg(failure.frames)
                        .arg(failure.written);
        }
        return text;
    }
    return saveFailureReason(failure);
}

} // namespace kaleido
