/*
 * Shows the print dialog for a QPrinter that the caller owns, reads the net's paper from its page
 * size and sets it up for drawing. The printer passed in carries all the state between these
 * steps.
 */
#include "printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

namespace kaleido {

bool askForPrinter(QWidget* parent, QPrinter& printer, const QString& title) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    // Every page is printed: a net with a page missing cannot be folded.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<NetPaper> printerPaper(const QPrinter& printer) {
    // The size's identifier decides, so orientation plays no part; A5, for instance, gives no
    // paper.
    switch (printer.pageLayout().pageSize().id()) {
    case QPageSize::A4:
        return NetPaper::A4;
    case QPageSize::Letter:
        return NetPaper::Letter;
    default:
        return std::nullopt;
    }
}

void printWholePages(QPrinter& printer) {
    // Without this the origin would lie at the corner of the printable area, shifting the net by
    // the margins.
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
}

} // namespace kaleido
