/*
 * Turns failure records into one sentence for the user by switching on their kind. Each case
 * translates a German pattern first and then fills in the record's values, so a translation may
 * reorder the markers. netFailureText hands picture failures to pictureFailureText, words the net
 * and print cases itself and passes other kinds to windowFailureReason. Nothing is kept between
 * calls.
 */
#include "picturefailuretext.h"

#include "errorguard.h"
#include "filefailuretext.h"
#include "papernet.h"
#include "picturememory.h"
#include "turnsavejob.h"

#include <QCoreApplication>
#include <QLocale>

namespace kaleido {
namespace {

// The context must equal the one in the QT_TRANSLATE_NOOP marks below, which only tag the literals
// for extraction. A mark with another context would not be found here and would stay German.
QString text(const char* source) {
    return QCoreApplication::translate("kaleido::PictureFailureText", source);
}

// Up to six significant digits with the locale's decimal sign and no trailing zeros: 62.5 becomes
// "62,5 mm" in German, 40.0 becomes "40 mm".
QString millimetres(double mm) {
    return QLocale().toString(mm, 'g', 6) + QStringLiteral(" mm");
}

} // namespace

// Reads just the fields that belong to the kind, so the others may be unset. The path is decoded
// as UTF-8.
QString pictureFailureText(const PictureFailure& failure) {
    using Kind = PictureFailure::Kind;
    const QString name = QString::fromStdString(failure.path);
    switch (failure.kind) {
    // The two-argument form of arg fills both markers in one pass, so a "%2" inside the file name
    // stays as it is.
    case Kind::Unreadable:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "„%1“ lässt sich nicht lesen: %2"))
            .arg(name, QString::fromStdString(failure.reason));
    case Kind::NotAFile:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "„%1“ ist keine gewöhnliche Datei."))
            .arg(name);
    case Kind::Stopped:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "Das Lesen von „%1“ wurde abgebrochen."))
            .arg(name);
    case Kind::Empty:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText", "„%1“ ist leer.")).arg(name);
    case Kind::FileTooLarge:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "„%1“ ist zu groß für ein Bild."))
            .arg(name);
    case Kind::UnknownFormat:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "„%1“ ist weder ein PNG- noch ein JPEG-Bild."))
            .arg(name);
    case Kind::Damaged:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "„%1“ ist keine lesbare %2-Datei."))
            .arg(name, QString::fromStdString(failure.format));
    case Kind::NoPixels:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText", "„%1“ hat keine Bildpunkte."))
            .arg(name);
    case Kind::TooLarge:
        // Each chained arg replaces the lowest marker still left, so the calls must follow the
        // order name, width, height, limit.
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "„%1“ ist %2 × %3 Bildpunkte groß, mehr als %4 je Seite."))
            .arg(name)
            .arg(failure.width)
            .arg(failure.height)
            .arg(MaxPictureSide);
    // The need is rounded up to whole MiB and the budget down, so the first number shown is larger
    // whenever the need exceeds the budget. With a budget of 100 MiB, one byte more reads as 101
    // against 100.
    case Kind::OverBudget:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "„%1“ ist zu groß: Seine %2 × %3 Bildpunkte zu lesen "
                                      "bräuchte %4 MiB, mehr als die %5 MiB, die ein Bild "
                                      "haben darf."))
            .arg(name)
            .arg(failure.width)
            .arg(failure.height)
            .arg((failure.neededBytes + (1 << 20) - 1) >> 20)
            .arg(PictureMemoryBudget >> 20);
    // Leaves the switch for the shared text about exhausted resources. There is no default label,
    // so the compiler can warn when a new kind lacks a case.
    case Kind::NoMemory:
        break;
    }
    return platformText(ResourcesExhaustedText);
}

// Unlike the switch above, this one has a default, because ExportFailure also covers failures that
// are worded elsewhere.
QString netFailureText(const ExportFailure& failure) {
    using Kind = ExportFailure::Kind;
    switch (failure.kind) {
    case Kind::Picture:
        return pictureFailureText(failure.picture);
    case Kind::NetTooLarge:
        // A largest hinge of zero or less means there is no length to suggest, and the sentence
        // then ends without one. The unit of %3 stands in the pattern, while millimetres() brings
        // its own for %1.
        return failure.largestHingeMm > 0
                   ? text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                            "Mit %1 langen Gelenkkanten passt die Vorlage nicht "
                                            "auf %2; höchstens %3 mm passen."))
                         .arg(millimetres(failure.hingeMm), QString::fromStdString(failure.paper))
                         .arg(failure.largestHingeMm)
                   : text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                            "Mit %1 langen Gelenkkanten passt die Vorlage nicht "
                                            "auf %2."))
                         .arg(millimetres(failure.hingeMm), QString::fromStdString(failure.paper));
    // The limit here is a constant, whereas the two print cases below take theirs from the record.
    case Kind::NetHingeTooSmall:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "Mit %1 langen Gelenkkanten bleibt kein Platz für die "
                                      "Klebelaschen; die Gelenkkanten müssen mindestens %2 mm "
                                      "lang sein."))
            .arg(millimetres(failure.hingeMm))
            .arg(MinHingeMm);
    // limitHingeMm is the smallest usable length in this case and the largest in the next, so the
    // kind decides how it reads.
    case Kind::PrintHingeTooSmall:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "Mit %1 langen Gelenkkanten bleibt kein Platz für die "
                                      "Gelenke; mindestens %2 mm sind nötig."))
            .arg(millimetres(failure.hingeMm))
            .arg(failure.limitHingeMm);
    case Kind::PrintHingeTooLarge:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "Mit %1 langen Gelenkkanten passt der Ring nicht in "
                                      "180 × 180 × 180 mm; höchstens %2 mm passen."))
            .arg(millimetres(failure.hingeMm))
            .arg(failure.limitHingeMm);
    // Needs only the page count; the sentence offers the two ways out, PDF or shorter hinge edges.
    case Kind::NetPages:
        return text(QT_TRANSLATE_NOOP("kaleido::PictureFailureText",
                                      "Eine SVG-Datei fasst eine Seite, die Vorlage braucht %1. "
                                      "Als PDF speichern oder kleinere Gelenkkanten wählen."))
            .arg(failure.pages);
    default:
        return windowFailureReason(failure);
    }
}

} // namespace kaleido
