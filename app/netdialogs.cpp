/*
 * Runs the modal dialogs for the face pictures and the net and hands back what was chosen, or
 * nullopt after a cancel. Saving a net takes two stages: askForNet shows a NetDialog, passes its
 * choice to askForNetFile for the path, and returns to the same dialog when an SVG page cannot
 * hold the hinge. askForNetChoice stops after the first stage and involves no file. One filter
 * table supplies both the save dialog's filters and the extensions netPath accepts.
 */
#include "netdialogs.h"

#include "dialogtitle.h"
#include "lastfolder.h"
#include "netdialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <array>

namespace kaleido {
namespace {

struct NetFilter {
    const char* text;
    const char* extension;
};

// The texts stay untranslated here because the table exists before a translation is installed;
// askForNetFile translates them when it runs. The order matters: the first entry is the
// preselected filter and the fallback, and a filter's position in the dialog's list is its index
// here.
const std::array<NetFilter, 3> NetFilters{{
    {QT_TRANSLATE_NOOP("kaleido::NetDialogs", "PDF-Dokument (*.pdf)"), "pdf"},
    {QT_TRANSLATE_NOOP("kaleido::NetDialogs", "SVG-Grafik (*.svg)"), "svg"},
    {QT_TRANSLATE_NOOP("kaleido::NetDialogs", "JSON-Daten (*.json)"), "json"},
}};

QString text(const char* source) {
    return QCoreApplication::translate("kaleido::NetDialogs", source);
}

// The dialog owns the buttons, so the caller only has to place them in a layout.
QDialogButtonBox* okAndCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// An extension from the table, in upper or lower case, wins over the chosen filter: "ring.SVG"
// stays as it is even under the PDF filter. Only the part after the last dot counts, so "ring.v2"
// with "pdf" becomes "ring.v2.pdf".
QString netPath(const QString& chosen, const QString& filterExtension) {
    const QString suffix = QFileInfo(chosen).suffix();
    for (const NetFilter& filter : NetFilters) {
        if (suffix.compare(QLatin1String(filter.extension), Qt::CaseInsensitive) == 0) {
            return chosen;
        }
    }
    return chosen + QLatin1Char('.') + filterExtension;
}

std::optional<std::vector<WindowPicture>>
askForFacePictures(QWidget* parent, const std::vector<WindowPicture>& current) {
    // Row -1 lies outside the valid range, so no row gets marked.
    return askForFacePicturesAgain(parent, current, -1);
}

std::optional<std::vector<WindowPicture>>
askForFacePicturesAgain(QWidget* parent, const std::vector<WindowPicture>& current,
                        int unreadable) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FacePicturesDialog"));
    dialog.setWindowTitle(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Bilder auf den Flächen")));
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(text(QT_TRANSLATE_NOOP(
        "kaleido::NetDialogs",
        "Jedes Bild liegt auf den Flächen, die beim gewählten Drehwinkel zum Betrachter zeigen.\n"
        "Zeigt eine Fläche bei mehreren Bildern zum Betrachter, trägt sie das, bei dem sie am "
        "geradesten zu ihm zeigt.")));
    layout->addWidget(hint);
    auto* rows = new PictureRows(&dialog);
    rows->setPictures(current);
    if (unreadable >= 0 && unreadable < PictureRowCount) {
        rows->markUnreadable(unreadable);
    }
    layout->addWidget(rows);
    layout->addWidget(okAndCancel(dialog));
    keepTitleWhole(dialog);
    // A cancel gives nullopt, which callers can tell apart from an accepted dialog whose list is
    // empty.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The rows widget belongs to the local dialog and dies with it, so its contents are taken
    // before the function returns.
    return rows->rows();
}

std::optional<NetChoice> askForNetChoice(QWidget* parent, const NetDialogInput& input) {
    NetDialog dialog(parent, input,
                     input.printerLetter
                         ? text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Faltvorlage drucken"))
                         : text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Faltvorlage speichern")));
    // Accepted is reached only through NetDialog::accept, so a choice returned here has passed its
    // hinge tests.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}

// An SVG holds one page: a hinge whose net needs more is said over the net's
// dialog, which then comes back with its entries.
std::optional<NetTarget> askForNet(QWidget* parent, const NetDialogInput& input) {
    // Created outside the loop so that paper, hinge and pictures survive each further round.
    NetDialog dialog(parent, input,
                     text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Faltvorlage speichern")));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        std::optional<NetTarget> target = askForNetFile(parent, dialog.choice());
        // Cancelling the file dialog ends the whole command here instead of going back to the
        // net's dialog. PDF and JSON targets also leave at this point, since the one-page limit
        // concerns SVG alone.
        if (!target || !QFileInfo(target->path)
                            .suffix()
                            .startsWith(QLatin1String("svg"), Qt::CaseInsensitive)) {
            return target;
        }
        const NetHinges hinges = input.hinges ? input.hinges(target->letter) : NetHinges{};
        // Without a hinge function nothing can be checked and the target passes. With onePage at
        // 30, a hinge of 40 brings up the box, while 30 or 0 passes. With onePage at 0 no hinge
        // fits, not even the entry 0, and the box suggests only PDF.
        const bool fits =
            !input.hinges || (hinges.onePage > 0 && target->hingeMm <= hinges.onePage);
        if (fits) {
            return target;
        }
        QMessageBox box(QMessageBox::Warning, dialog.windowTitle(),
                        hinges.onePage > 0
                            ? text(QT_TRANSLATE_NOOP("kaleido::NetDialogs",
                                                     "Eine SVG-Datei fasst eine Seite; darauf "
                                                     "passen höchstens %1 mm lange Gelenkkanten. "
                                                     "Als PDF speichern oder kleinere "
                                                     "Gelenkkanten wählen."))
                                  .arg(hinges.onePage)
                            : text(QT_TRANSLATE_NOOP("kaleido::NetDialogs",
                                                     "Eine SVG-Datei fasst eine Seite, und auf "
                                                     "eine passt diese Vorlage nicht. Als PDF "
                                                     "speichern.")),
                        QMessageBox::Ok, &dialog);
        box.setObjectName(QStringLiteral("NetSvgPages"));
        // Over the dialog, which then opens again, modal as before.
        dialog.show();
        box.exec();
        // The next exec has to show the dialog afresh, because a window's modality takes effect
        // only when it is shown.
        dialog.hide();
    }
}

std::optional<NetTarget> askForNetFile(QWidget* parent, const NetChoice& choice) {
    QStringList filters;
    for (const NetFilter& filter : NetFilters) {
        filters << text(filter.text);
    }
    QString chosenFilter = filters.front();
    const QString path = QFileDialog::getSaveFileName(
        parent, text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Faltvorlage speichern")),
        dialogFolder(QStandardPaths::DocumentsLocation) + QStringLiteral("/faltvorlage.pdf"),
        filters.join(QStringLiteral(";;")), &chosenFilter);
    // An empty path means the dialog was cancelled; returning now leaves the remembered folder
    // unchanged.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    rememberFolder(path);
    // A filter text that is not in the list gives -1, which is raised to 0 and so selects PDF.
    const auto index =
        static_cast<std::size_t>(std::max(0, static_cast<int>(filters.indexOf(chosenFilter))));
    return NetTarget{netPath(path, QLatin1String(NetFilters[index].extension)), choice.letter,
                     choice.hingeMm, choice.pictures};
}

} // namespace kaleido
