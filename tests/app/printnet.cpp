// Prints the paper net through the window's own print code with the dialogs
// skipped, to a printer queue or to Qt's PDF output, for the print tests:
//   printnet (--printer QUEUE | --pdf FILE) [--paper A4|Letter] [--count N]
//            [--hinge MM] [--title TITLE]
// Prints the number of pages sent; fails when the window showed a box.
#include "netdialogs.h"
#include "spinedit.h"
#include "ukaleido.h"

#include <QApplication>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Drives the window's own print entry from the command line and prints the number of pages of the
// net. parse fills Options, main sets ring and count in the window, and the two hooks answer the
// dialogs from the options once the entry is triggered. The page count is not read back from the
// printer but worked out by netPages for the same settings. The exit code is 2 for a wrong command
// line, 1 when a box was shown or the pages could not be made, and 0 otherwise.
struct Options {
    QString printer;
    QString pdf;
    bool letter = false;
    QString count = QStringLiteral("8");
    double hingeMm = 0.0;
    QString title = QStringLiteral("kaleidozyklus-net");
};

bool parse(int argc, char** argv, Options& options) {
    // Walks over pairs of name and value. A name left without a value ends the loop unread and is
    // caught by the argument count below.
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string name = argv[k];
        const QString value = QString::fromLocal8Bit(argv[k + 1]);
        if (name == "--printer") {
            options.printer = value;
        } else if (name == "--pdf") {
            options.pdf = value;
        } else if (name == "--paper") {
            // Any value other than exactly "Letter" means A4.
            options.letter = value == QStringLiteral("Letter");
        } else if (name == "--count") {
            options.count = value;
        } else if (name == "--hinge") {
            // Text that is not a number gives 0.0, the same as leaving the option out.
            options.hingeMm = value.toDouble();
        } else if (name == "--title") {
            options.title = value;
        } else {
            return false;
        }
    }
    // With the program's name, whole pairs make argc odd. The second half asks for exactly one
    // target: both or neither of --printer and --pdf fail, and an empty value counts as not given.
    return argc % 2 == 1 && (options.printer.isEmpty() != options.pdf.isEmpty());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // Runs before QApplication is made, so Qt's own options, such as -platform, are turned down as
    // unknown.
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: printnet (--printer QUEUE | --pdf FILE) [--paper A4|Letter] "
                             "[--count N] [--hinge MM] [--title TITLE]\n");
        return 2;
    }
    QApplication application(argc, argv);
    kaleido::Tfkaleido window;
    window.show();
    window.RigidAction->setChecked(true);
    window.SpinEdit1->setText(options.count);
    window.ChoosePrinter = [&](QWidget*, QPrinter& printer, const QString&) {
        if (options.pdf.isEmpty()) {
            printer.setPrinterName(options.printer);
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(options.pdf);
        }
        printer.setDocName(options.title);
        printer.setPageSize(QPageSize(options.letter ? QPageSize::Letter : QPageSize::A4));
        return true;
    };
    window.ChooseNetPrint = [&](QWidget*, const kaleido::NetDialogInput& input) {
        // Starts from what the dialog would have shown and changes the hinge alone.
        kaleido::NetChoice choice = input.start;
        choice.hingeMm = options.hingeMm;
        return std::optional(choice);
    };
    window.PrintNetAction->trigger();
    const QList<QMessageBox*> boxes = window.findChildren<QMessageBox*>();
    if (!boxes.isEmpty()) {
        std::fprintf(stderr, "printnet: %s\n", qPrintable(boxes.front()->text()));
        return 1;
    }
    kaleido::NetRequest request;
    request.settings = window.shownSettings();
    request.paper = options.letter ? kaleido::NetPaper::Letter : kaleido::NetPaper::A4;
    if (options.hingeMm > 0.0) {
        request.hingeMm = options.hingeMm;
    }
    std::vector<kaleido::NetPage> pages;
    // A true result means failure; then no number is printed.
    if (kaleido::netPages(request, pages)) {
        return 1;
    }
    std::printf("%zu\n", pages.size());
    return 0;
}
