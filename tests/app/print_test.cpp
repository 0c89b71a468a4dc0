// "Bild drucken …" and "Faltvorlage drucken …": beside their saving, and
// printing the net's pages on the printer's paper, to Qt's PDF output here
// (print_cups.sh prints through a real print system).
#include "netexport.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace kaleido {
namespace {

// The defaults are also what an unreadable file gives: no pages and no box, so a print that wrote
// nothing fails the comparison.
struct PdfFacts {
    int pages = 0;
    QString mediaBox; // "0 0 595 842"
};

// Searches the raw file instead of parsing it. Latin-1 maps each byte to one character, so binary
// streams between the objects do no harm, but the page objects themselves must stand uncompressed.
PdfFacts pdfFacts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString pdf = QString::fromLatin1(file.readAll());
    PdfFacts facts;
    // The word boundary keeps the page tree's "/Type /Pages" out of the count: two pages under one
    // tree give 2, not 3.
    facts.pages =
        static_cast<int>(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    // Takes the first box in the file. Without a match the capture is empty, and so is mediaBox.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]")).match(pdf);
    // In whole points: Qt writes them with six decimals.
    QStringList corners;
    for (const QString& number : box.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        corners << QString::number(qRound(number.toDouble()));
    }
    facts.mediaBox = corners.join(QLatin1Char(' '));
    return facts;
}

// Starts from the rigid ring of eight, which has a net; the tests that need the other ring trigger
// RigidAction to leave it.
class PrintTest : public RigidEightTest {
protected:
    // A printer writing Qt's PDF into `path` on paper `size`.
    static void toPdf(QPrinter& printer, const QString& path, QPageSize::PageSizeId size) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(size));
    }

    // Finds boxes at any depth below the window, visible or not, so an empty list also means that
    // no closed box was left behind.
    QList<QMessageBox*> boxes() const { return window->findChildren<QMessageBox*>(); }
};

TEST_F(PrintTest, TheMenuOffersPrintingBesideSavingUnderTheSameConditions) {
    const QList<QAction*> menu = window->SurfaceMenu->actions();
    // The entry right below `action`, or null if it is the last. An action missing from the menu
    // has index -1 and would give the first entry.
    const auto after = [&](QAction* action) { return menu.value(menu.indexOf(action) + 1); };
    EXPECT_EQ(after(window->CopyImageAction), window->PrintImageAction);
    EXPECT_EQ(after(window->SaveNetAction), window->PrintNetAction);
    EXPECT_EQ(window->PrintImageAction->text(), QStringLiteral("Bild drucken …"));
    EXPECT_EQ(window->PrintNetAction->text(), QStringLiteral("Faltvorlage drucken …"));
    EXPECT_TRUE(window->PrintNetAction->isVisible());
    window->SpinEdit1->setText(QStringLiteral("7")); // no rigid ring of seven
    EXPECT_FALSE(window->PrintNetAction->isEnabled());
    EXPECT_FALSE(window->PrintImageAction->isEnabled());
    window->SpinEdit1->setText(QStringLiteral("8"));
    EXPECT_TRUE(window->PrintNetAction->isEnabled());
    EXPECT_TRUE(window->PrintImageAction->isEnabled());
    // The rigid ring is already checked, so triggering it again unchecks it and shows the classic
    // ring. There the net's entry is hidden, not merely greyed, while the picture's stays.
    window->RigidAction->trigger();
    EXPECT_FALSE(window->PrintNetAction->isVisible());
    EXPECT_TRUE(window->PrintImageAction->isVisible());
}

TEST_F(PrintTest, PrintsTheNetsPagesOnThePrintersPaper) {
    // The boxes are in points of 1/72 inch: Letter is 8.5 × 72 = 612 by 11 × 72 = 792. A hinge of
    // 0 stands for none given.
    const struct {
        QPageSize::PageSizeId size;
        NetPaper paper;
        double hingeMm;
        const char* mediaBox;
    } cases[] = {
        {QPageSize::A4, NetPaper::A4, 0.0, "0 0 595 842"},
        {QPageSize::Letter, NetPaper::Letter, 0.0, "0 0 612 792"},
        {QPageSize::A4, NetPaper::A4, 80.0, "0 0 595 842"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mediaBox + std::string(" hinge ") + std::to_string(c.hingeMm));
        const QString path = file("printed.pdf");
        // The cases share one path; without this, a print that wrote nothing would be judged by
        // the file of the case before.
        QFile::remove(path);
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, path, c.size);
        ASSERT_TRUE(window->printNet(printer, {false, c.hingeMm, {}}));
        EXPECT_TRUE(boxes().isEmpty());
        NetRequest request;
        request.settings = window->shownSettings();
        request.paper = c.paper;
        // For 0 the request keeps its own default, so the first two cases also check that printing
        // with 0 gives as many pages as saving with that default.
        if (c.hingeMm > 0.0) {
            request.hingeMm = c.hingeMm;
        }
        QByteArray saved;
        NetMade made;
        // Only the page count is used from the saved net; its bytes are not compared with the
        // printed file.
        ASSERT_FALSE(encodeNet(request, saved, &made));
        const PdfFacts printed = pdfFacts(path);
        EXPECT_EQ(printed.pages, made.pages);
        EXPECT_EQ(printed.mediaBox, QLatin1String(c.mediaBox));
    }
}

TEST_F(PrintTest, APaperTheNetIsNotMadeForShowsOneBoxAndPrintsNothing) {
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, file("a5.pdf"), QPageSize::A5);
    EXPECT_FALSE(window->printNet(printer, {}));
    // printNet has returned with its box still under the window, so the text can be read here
    // without a timer to close it.
    const QList<QMessageBox*> open = boxes();
    ASSERT_EQ(open.size(), 1);
    const QString text = open.front()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Faltvorlage konnte nicht gedruckt werden.")));
    // The text must name the paper refused and both papers the net is made for, with their sizes
    // in German notation.
    for (const char* says : {"A5", "A4 (210 × 297 mm)", "Letter (215,9 × 279,4 mm)"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(says))) << says << ": " << text.toStdString();
    }
    // The paper has to be refused before painting begins on the printer, as that would already
    // create the file.
    EXPECT_FALSE(QFile::exists(file("a5.pdf")));
}

TEST_F(PrintTest, TheMenuPrintsWithThePrintersPaperInTheNetsDialog) {
    const QString path = file("menu.pdf");
    // Stays empty if the net's dialog is never asked, which the comparison below tells apart from
    // an answer of false.
    std::optional<bool> offeredLetter;
    // Changes the window's printer in place. Its paper must be read after this returns, for the
    // net's dialog to be told of Letter.
    window->ChoosePrinter = [&](QWidget*, QPrinter& printer, const QString& title) {
        EXPECT_EQ(title, QStringLiteral("Faltvorlage drucken"));
        toPdf(printer, path, QPageSize::Letter);
        return true;
    };
    window->ChooseNetPrint = [&](QWidget*, const NetDialogInput& input) {
        offeredLetter = input.printerLetter;
        return std::optional(NetChoice{false, 30.0, {}});
    };
    window->PrintNetAction->trigger();
    EXPECT_EQ(offeredLetter, std::optional(true));
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(pdfFacts(path).mediaBox, QStringLiteral("0 0 612 792"));
}

TEST_F(PrintTest, PrintsThePictureShownOnBothRings) {
    // The order matters: the fixture begins on the rigid ring, and the single trigger in the
    // second round leaves it. Each ring has its own file, so the first cannot pass for the second.
    for (const bool rigid : {true, false}) {
        SCOPED_TRACE(rigid ? "rigid" : "turning");
        if (!rigid) {
            window->RigidAction->trigger();
        }
        const QString path = file(rigid ? "rigid.pdf" : "turning.pdf");
        window->ChoosePrinter = [&](QWidget*, QPrinter& printer, const QString& title) {
            EXPECT_EQ(title, QStringLiteral("Bild drucken"));
            toPdf(printer, path, QPageSize::A4);
            return true;
        };
        window->PrintImageAction->trigger();
        EXPECT_TRUE(boxes().isEmpty());
        EXPECT_EQ(pdfFacts(path).pages, 1);
    }
}

// The print dialog opens with the printer and paper chosen last in this run,
// for the net and the picture alike; a paper the net is not made for is said
// in one box, after which the print dialog comes back to choose another.
TEST_F(PrintTest, ThePrintDialogKeepsItsPrinterAndPaperAndComesBackAfterAnUnknownPaper) {
    struct Opened {
        QString file;
        QPageSize::PageSizeId size;
    };
    std::vector<Opened> opened;
    // The papers still to be chosen, one for each opening of the print dialog; once it is empty
    // the dialog counts as cancelled.
    std::vector<QPageSize::PageSizeId> choose;
    window->ChoosePrinter = [&](QWidget*, QPrinter& printer, const QString&) {
        // Recorded before toPdf changes the printer, so it shows what the dialog opened with.
        opened.push_back({printer.outputFileName(), printer.pageLayout().pageSize().id()});
        if (choose.empty()) {
            return false;
        }
        toPdf(printer, file("printed.pdf"), choose.front());
        choose.erase(choose.begin());
        return true;
    };
    window->ChooseNetPrint = [&](QWidget*, const NetDialogInput& input) {
        // Holds at each call because A5 must be turned away before the net's dialog is reached.
        EXPECT_EQ(input.printerLetter, std::optional(true));
        return std::optional(NetChoice{false, 30.0, {}});
    };
    // The box over the window is acknowledged as soon as it shows.
    int unknownPaperBoxes = 0;
    // The box holds up trigger() until it is closed, so a timer running in the box's own loop has
    // to close it.
    QTimer acknowledge;
    acknowledge.setInterval(5);
    QObject::connect(&acknowledge, &QTimer::timeout, [&] {
        // The cast gives null both when no dialog is open and when the open one is not a message
        // box.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->objectName(), QStringLiteral("UnknownPaper"));
            EXPECT_TRUE(box->text().contains(QStringLiteral("A5"))) << box->text().toStdString();
            ++unknownPaperBoxes;
            box->accept();
        }
    });
    acknowledge.start();

    choose = {QPageSize::Letter};
    window->PrintNetAction->trigger();
    EXPECT_EQ(pdfFacts(file("printed.pdf")).mediaBox, QStringLiteral("0 0 612 792"));
    // Next time the dialog opens on Letter and the same output, then A5 is
    // refused, the dialog comes back, and Letter again prints.
    choose = {QPageSize::A5, QPageSize::Letter};
    QFile::remove(file("printed.pdf"));
    window->PrintNetAction->trigger();
    EXPECT_EQ(unknownPaperBoxes, 1);
    EXPECT_EQ(pdfFacts(file("printed.pdf")).mediaBox, QStringLiteral("0 0 612 792"));
    // "Bild drucken …" opens on the last choice too; cancelled.
    window->PrintImageAction->trigger();
    // One opening for the first print, two for A5 and then Letter, and one for the cancelled
    // picture.
    ASSERT_EQ(opened.size(), 4u);
    // Starts at 1, as the first opening has no earlier choice to keep.
    for (std::size_t k = 1; k < opened.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(opened[k].file, file("printed.pdf"));
    }
    EXPECT_EQ(opened[1].size, QPageSize::Letter);
    EXPECT_EQ(opened[2].size, QPageSize::A5); // back after the box, as it was left
    EXPECT_EQ(opened[3].size, QPageSize::Letter);
    EXPECT_TRUE(boxes().isEmpty());
}

} // namespace
} // namespace kaleido
