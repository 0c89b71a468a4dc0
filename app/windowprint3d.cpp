// "3D-Druckvorlage speichern …": the rigid or Moebius ring shown, as links
// to print in one piece, through the exporter's own code. Greyed, with a
// tooltip why, for the classic ring.
#include "ukaleido.h"

#include "picturefailuretext.h"
#include "printexport.h"
#include "spinedit.h"
#include "workaside.h"

#include <QAction>
#include <QMenu>

namespace kaleido {

// Ends with update3dPrintAction(), so the entry is right from the start and not only after the
// first change of ring.
void Tfkaleido::build3dPrintAction() {
    // A QMenu keeps its entries' tooltips hidden by default; without this the reason for the
    // greyed entry would not appear.
    SurfaceMenu->setToolTipsVisible(true);
    Save3dPrintAction = SurfaceMenu->addAction(tr("3D-Druckvorlage speichern …"));
    Save3dPrintAction->setObjectName(QStringLiteral("Save3dPrintAction"));
    connect(Save3dPrintAction, &QAction::triggered, this, &Tfkaleido::save3dPrintTemplate);
    update3dPrintAction();
}

void Tfkaleido::update3dPrintAction() {
    // ringToggled() calls this too, and returns here as long as the entry is not built.
    if (Save3dPrintAction == nullptr) {
        return;
    }
    // Ring and count decide together, while the tooltip below looks at the ring alone: with rigid
    // links it is cleared, even if the count greys the entry.
    const bool prints = ringPrints(shownRing(), SpinEdit1->Value());
    Save3dPrintAction->setEnabled(prints);
    Save3dPrintAction->setToolTip(
        !ringFacts(shownRing()).rigidLinks
            ? tr("Die verformbaren Tetraeder ändern beim Drehen ihre Form und lassen sich nicht "
                 "drucken: starre Tetraeder oder den Möbius-Ring wählen.")
            : QString());
}

void Tfkaleido::save3dPrintTemplate() {
    const RingModel ring = shownRing();
    const std::int32_t count = SpinEdit1->Value();
    // Asked again here, so that a ring that does not print opens no dialog, whatever the entry's
    // state.
    if (!ringPrints(ring, count)) {
        return;
    }
    PrintDialogInput input;
    input.start = m_printChoice;
    // Ring and count are captured by value; only the clearance varies from one call to the next.
    input.hinges = [ring, count](double clearance) { return printHinges(ring, count, clearance); };
    const std::optional<PrintTarget> target = Choose3dPrint(this, input);
    // A cancelled dialog leaves the remembered choice as it was.
    if (target) {
        m_printChoice.hingeMm = target->hingeMm;
        m_printChoice.clearanceMm = target->clearanceMm;
        m_printChoice.stl = target->path.endsWith(QLatin1String(".stl"), Qt::CaseInsensitive);
        save3dPrint(*target);
    }
}

void Tfkaleido::save3dPrint(const PrintTarget& target) {
    PrintExportRequest request;
    request.ring = shownRing();
    request.count = SpinEdit1->Value();
    // Zero or less leaves the request's own default in place.
    if (target.hingeMm > 0.0) {
        request.hingeMm = target.hingeMm;
    }
    request.clearanceMm = target.clearanceMm;
    request.output = target.path.toStdString();
    // A path whose ending names no known format is written as 3MF.
    request.format = formatForPath(request.output).value_or(OutputFormat::ThreeMf);
    // The thread writes this through a reference, which holds because runAside() returns only
    // after the work has run. The widgets are read before that, into the request.
    std::optional<ExportFailure> failure;
    // Made and written aside: the animation runs on meanwhile.
    runAside([&] { failure = exportPrint(request, request.output); });
    if (failure) {
        showSaveFailure(tr("Die 3D-Druckvorlage konnte nicht gespeichert werden."),
                        netFailureText(*failure));
    }
}

} // namespace kaleido
