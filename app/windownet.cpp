// The paper net from the window: "Faltvorlage speichern …" and "Faltvorlage
// drucken …", through the exporter's own code, so that the window writes
// what kaleidozyklus-export --net does and prints the very pages of its PDF.
// Also "Bild drucken …".
#include "ukaleido.h"

#include "framepainter.h"
#include "netexport.h"
#include "netpdf.h"
#include "picturefailuretext.h"
#include "scene.h"
#include "scenepictures.h"
#include "workaside.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <cstdlib>
#include <memory>

namespace kaleido {
namespace {

NetPaper paperOf(bool letter) {
    return letter ? NetPaper::Letter : NetPaper::A4;
}

// The request for the net of `shown` in `format` with the entries of
// `choice`, its pictures read into `pictures` as the exporter reads them,
// while the window's loop runs on; why that failed, if it did.
std::optional<ExportFailure> netRequest(const ExportSettings& shown, const NetChoice& choice,
                                        OutputFormat format, NetRequest& request,
                                        ScenePictures& pictures) {
    ExportSettings settings = shown;
    settings.pictures = pictureChoices(choice.pictures);
    // The hinge an SVG gets, and so how finely its pictures print, is its own.
    request = netRequestFor(settings, format, paperOf(choice.letter),
                            choice.hingeMm > 0.0 ? std::optional(choice.hingeMm) : std::nullopt);
    std::optional<ExportFailure> failure;
    if (!choice.pictures.empty()) {
        runAside([&] { failure = prepareNetPictures(request, pictures); });
    }
    return failure;
}

// Who did not take the pages: the file printed into, or the printer.
QString printerName(const QPrinter& printer) {
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

} // namespace

// Needs SurfaceMenu and the save actions to exist already, which is why buildActions calls it
// after buildPictureActions.
void Tfkaleido::buildPrintActions() {
    PrintImageAction = new QAction(tr("Bild drucken …"), this);
    PrintImageAction->setObjectName(QStringLiteral("PrintImageAction"));
    PrintImageAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PrintImageAction->setShortcutContext(Qt::WindowShortcut);
    addAction(PrintImageAction);
    SurfaceMenu->insertAction(SaveAnimationAction, PrintImageAction);
    connect(PrintImageAction, &QAction::triggered, this, &Tfkaleido::printImage);
    // Paintbox1Paint switches only the save and copy actions when a ring is missing; the print
    // entries follow through these connections.
    connect(SaveImageAction, &QAction::enabledChanged, PrintImageAction, &QAction::setEnabled);

    PrintNetAction = new QAction(tr("Faltvorlage drucken …"), this);
    PrintNetAction->setObjectName(QStringLiteral("PrintNetAction"));
    // Copied once by hand, because visibleChanged reports only later changes.
    PrintNetAction->setVisible(SaveNetAction->isVisible());
    SurfaceMenu->addAction(PrintNetAction);
    connect(PrintNetAction, &QAction::triggered, this, &Tfkaleido::printNetTemplate);
    connect(SaveNetAction, &QAction::enabledChanged, PrintNetAction, &QAction::setEnabled);
    // Unlike enabledChanged, this signal carries no value, so the slot has to ask SaveNetAction
    // for its state.
    connect(SaveNetAction, &QAction::visibleChanged, PrintNetAction,
            [this] { PrintNetAction->setVisible(SaveNetAction->isVisible()); });
}

// Starts from the last remembered choice. The faces' pictures replace the remembered ones only if
// m_pictures has changed since rememberNetChoice ran; printerLetter stays empty when the net is to
// be saved.
NetDialogInput Tfkaleido::netDialogInput(std::optional<bool> printerLetter) const {
    NetDialogInput input;
    input.start = m_netChoice;
    // Pictures put on the faces since the net's dialog was last used are
    // the ones to offer.
    if (m_pictures != m_netChoiceFaces) {
        input.start.pictures = m_pictures;
    }
    // The settings are captured by value: the dialog can ask for the hinges of either paper later
    // and gets them for the ring as it was when the dialog was prepared.
    input.hinges = [settings = shownSettings()](bool letter) {
        return netHinges(settings, paperOf(letter));
    };
    input.printerLetter = printerLetter;
    return input;
}

// Keeps the faces' pictures of this moment, not those in choice. If the user takes a picture out
// in the dialog, the shorter list is offered again until the faces themselves change.
void Tfkaleido::rememberNetChoice(const NetChoice& choice) {
    m_netChoice = choice;
    m_netChoiceFaces = m_pictures;
}

void Tfkaleido::saveNetTemplate() {
    if (!paperRingShown() || shownRingMissing()) {
        return;
    }
    const std::optional<NetTarget> target = ChooseNet(this, netDialogInput());
    if (target) {
        rememberNetChoice({target->letter, target->hingeMm, target->pictures});
        saveNet(*target);
    }
}

void Tfkaleido::saveNet(const NetTarget& target) {
    const QString failed = tr("Die Faltvorlage konnte nicht gespeichert werden.");
    NetRequest request;
    ScenePictures pictures;
    // A path that formatForPath finds no format for is written as PDF.
    const OutputFormat format =
        formatForPath(target.path.toStdString()).value_or(OutputFormat::Pdf);
    if (const auto failure =
            netRequest(shownSettings(), {target.letter, target.hingeMm, target.pictures}, format,
                       request, pictures)) {
        showSaveFailure(failed, netFailureText(*failure));
        return;
    }
    request.output = target.path.toStdString();
    // SOURCE_DATE_EPOCH is the usual variable for reproducible output. getenv gives null when it
    // is not set, and that null is passed on.
    request.createdAt = sourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"));
    if (const auto failure = exportNet(request, request.output)) {
        showSaveFailure(failed, netFailureText(*failure));
    }
}

bool Tfkaleido::choosePrinter(QPrinter& printer, const QString& title) {
    applyPrinterChoice(printer, m_printerChoice);
    if (!ChoosePrinter(this, printer, title)) {
        return false;
    }
    m_printerChoice = printerChoice(printer);
    return true;
}

QString Tfkaleido::unknownPaperText(const QPrinter& printer) const {
    return tr("Der Drucker ist auf „%1“ eingestellt. Die Faltvorlage gibt es für "
              "A4 (210 × 297 mm) und Letter (215,9 × 279,4 mm); bitte im "
              "Druckdialog eines davon wählen.")
        .arg(printer.pageLayout().pageSize().name());
}

void Tfkaleido::printNetTemplate() {
    if (!paperRingShown() || shownRingMissing()) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    std::optional<NetPaper> paper;
    // A paper the net is not made for is said, then the print dialog comes
    // back to choose another.
    while (!paper) {
        if (!choosePrinter(printer, tr("Faltvorlage drucken"))) {
            return;
        }
        paper = printerPaper(printer);
        if (!paper) {
            QMessageBox box(QMessageBox::Critical, windowTitle(),
                            tr("Die Faltvorlage konnte nicht gedruckt werden.") +
                                QStringLiteral("\n\n") + unknownPaperText(printer),
                            QMessageBox::Ok, this);
            box.setObjectName(QStringLiteral("UnknownPaper"));
            box.exec();
        }
    }
    std::optional<NetChoice> choice =
        ChooseNetPrint(this, netDialogInput(*paper == NetPaper::Letter));
    if (!choice) {
        return;
    }
    // The printer's paper was not chosen in the dialog: the one chosen for
    // saving stays.
    rememberNetChoice({m_netChoice.letter, choice->hingeMm, choice->pictures});
    printNet(printer, *choice);
}

bool Tfkaleido::printNet(QPrinter& printer, const NetChoice& choice) {
    const QString failed = tr("Die Faltvorlage konnte nicht gedruckt werden.");
    const std::optional<NetPaper> paper = printerPaper(printer);
    if (!paper) {
        showSaveFailure(failed, unknownPaperText(printer));
        return false;
    }
    NetChoice onPaper = choice;
    onPaper.letter = *paper == NetPaper::Letter;
    NetRequest request;
    ScenePictures pictures;
    if (const auto failure =
            netRequest(shownSettings(), onPaper, OutputFormat::Pdf, request, pictures)) {
        showSaveFailure(failed, netFailureText(*failure));
        return false;
    }
    request.output = printerName(printer).toStdString();
    std::vector<NetPage> pages;
    if (const auto failure = netPages(request, pages)) {
        showSaveFailure(failed, netFailureText(*failure));
        return false;
    }
    printWholePages(printer);
    if (!drawNetPages(printer, pages, request.pictures)) {
        showSaveFailure(
            failed, tr("„%1“ hat den Druckauftrag nicht angenommen.").arg(printerName(printer)));
        return false;
    }
    return true;
}

void Tfkaleido::printImage() {
    if (shownRingMissing()) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (choosePrinter(printer, tr("Bild drucken"))) {
        printPicture(printer);
    }
}

bool Tfkaleido::printPicture(QPrinter& printer) {
    const QString failed = tr("Das Bild konnte nicht gedruckt werden.");
    // A scene of its own, so that printing leaves m_scene, the window's last redraw, as it is.
    const auto scene = std::make_unique<Scene>();
    // The exact placement, not drawnPictures, which may hand out interim textures while the
    // window's loop runs.
    const ScenePictures* pictures = shownPictures();
    composeScene(shownSettings(), *scene, pictures);
    const QImage picture = paintFrame(scene->frame, faceImagesOf(pictures));
    if (picture.isNull()) {
        showSaveFailure(failed, platformText(ResourcesExhaustedText));
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        showSaveFailure(
            failed, tr("„%1“ hat den Druckauftrag nicht angenommen.").arg(printerName(printer)));
        return false;
    }
    // Within the printable part of the page, as large as it goes, centred.
    const QRect page = painter.viewport();
    // A picture of 800 × 600 on a page of 4000 × 6000 becomes 4000 × 3000, and centring leaves
    // 1500 free above and below.
    QRect placed(QPoint(0, 0), picture.size().scaled(page.size(), Qt::KeepAspectRatio));
    placed.moveCenter(page.center());
    // The picture has the surface's device pixels, usually far fewer than the page; without
    // smoothing, the enlargement would show them as blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placed, picture);
    return painter.end();
}

} // namespace kaleido
