#pragma once
// The system's print dialog, and what the window needs from the printer it
// gives: the paper the net is laid out for. The window holds the dialog as
// a replaceable function, so that printing can be driven without it.

#include "settings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace kaleido {

// True when the user chose to print; the printer then carries the choice
// (the printer, its page size, the copies).
using PrinterChooser =
    std::function<bool(QWidget* parent, QPrinter& printer, const QString& title)>;

bool askForPrinter(QWidget* parent, QPrinter& printer, const QString& title);

// What the print dialog chose, kept for its next opening in the same run:
// the printer (or the file printed into) and its paper.
struct PrinterChoice {
    bool chosen = false;
    QString printerName;
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString outputFileName;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

PrinterChoice printerChoice(const QPrinter& printer);
// Nothing for a choice not made yet: the system's default printer stays.
void applyPrinterChoice(QPrinter& printer, const PrinterChoice& choice);

// The net's paper for the printer's page size; none for a size the net is
// not laid out for.
std::optional<NetPaper> printerPaper(const QPrinter& printer);

// Makes the printer draw from the paper's corner, upright and at the page
// size it has, so that the net's millimetres land where a PDF puts them.
void printWholePages(QPrinter& printer);

} // namespace kaleido
