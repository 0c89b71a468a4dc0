/*
 * Asks for a printer, reads its settings back as a plain value and writes them onto another
 * printer. A QPrinter cannot be copied, so the choice is carried from one to the next as a
 * PrinterChoice. The last two functions read the paper for the net's layout and set the page up
 * for drawing.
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

PrinterChoice printerChoice(const QPrinter& printer) {
    return {true,
            printer.printerName(),
            printer.outputFormat(),
            printer.outputFileName(),
            printer.pageLayout().pageSize(),
            printer.pageLayout().orientation()};
}

void applyPrinterChoice(QPrinter& printer, const PrinterChoice& choice) {
    if (!choice.chosen) {
        return;
    }
    printer.setOutputFormat(choice.format);
    if (choice.format == QPrinter::NativeFormat) {
        printer.setPrinterName(choice.printerName);
    }
    // Setting an empty name turns printing to a file off and can change the output format set
    // above.
    if (!choice.outputFileName.isEmpty()) {
        printer.setOutputFileName(choice.outputFileName);
    }
    printer.setPageSize(choice.pageSize);
    printer.setPageOrientation(choice.orientation);
}

std::optional<NetPaper> printerPaper(const QPrinter& printer) {
    switch (printer.pageLayout().pageSize().id()) {
    case QPageSize::A4:
        return NetPaper::A4;
    case QPageSize::Letter:
        return NetPaper::Letter;
    default:
        return std::nullopt;
    }
}

// Overrides any orientation set before, so applyPrinterChoice must not run after it.
void printWholePages(QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
}

} // namespace kaleido
