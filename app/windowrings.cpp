// The surface menu's choice of ring: the window's own ring, the rigid ring
// and the Moebius ring, one checked at a time.
#include "ukaleido.h"

#include "paintbox.h"
#include "ringcounts.h"
#include "ringfit.h"
#include "spinedit.h"
#include "zoom.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <array>

namespace kaleido {

void Tfkaleido::buildRingActions() {
    // Exclusive but optional, so that unchecking "Starre Tetraeder" goes back
    // to the window's own ring, as it did when it was a lone entry.
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::array<std::pair<QAction * Tfkaleido::*, const char*>, 3> entries{{
        {&Tfkaleido::ClassicAction, "ClassicAction"},
        {&Tfkaleido::RigidAction, "RigidAction"},
        {&Tfkaleido::MoebiusAction, "MoebiusAction"},
    }};
    const std::array<QString, 3> texts{tr("Verformbare Tetraeder"), tr("Starre Tetraeder"),
                                       tr("Möbius-Ring")};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        QAction* action = SurfaceMenu->addAction(texts[k]);
        action->setObjectName(QString::fromLatin1(entries[k].second));
        action->setCheckable(true);
        group->addAction(action);
        this->*entries[k].first = action;
    }
    ClassicAction->setChecked(true);
    for (QAction* action : group->actions()) {
        connect(action, &QAction::toggled, this, &Tfkaleido::ringToggled);
    }
}

void Tfkaleido::ringToggled() {
    if (!ClassicAction->isChecked() && !RigidAction->isChecked() && !MoebiusAction->isChecked()) {
        ClassicAction->setChecked(true); // toggles again, and that call goes on
        return;
    }
    const RingModel ring = shownRing();
    if (ring == m_ringShown) {
        return; // the other half of a switch between two entries
    }
    if (m_ringShown == RingModel::Classic) {
        m_classicScale = Scale;
    }
    m_ringShown = ring;
    // The text stays: a count the new ring has no ring for says so, and the
    // field's rules go on with this ring's numbers.
    const RingCountField field = ringCountField(ring);
    SpinEdit1->setRange(field.minimum, field.maximum);
    SpinEdit1->setIncrement(field.step);
    if (ring == RingModel::Classic && m_classicScale > 0.0) {
        Scale = m_classicScale;
    }
    if (SaveNetAction != nullptr) {
        SaveNetAction->setVisible(paperRingShown());
    }
    update3dPrintAction();
    Paintbox1Paint();
}

// The range the field allows, which is the range the ring has.
QString Tfkaleido::missingRingText() const {
    const RingCountField field = ringCountField(shownRing());
    const QString line =
        shownRing() == RingModel::Moebius
            ? (field.evenOnly ? tr("Möbius-Ringe gibt es für gerade Tetraederzahlen von %1 bis %2.")
                              : tr("Möbius-Ringe gibt es für Tetraederzahlen von %1 bis %2."))
            : (field.evenOnly
                   ? tr("Starre Tetraeder gibt es für gerade Tetraederzahlen von %1 bis %2.")
                   : tr("Starre Tetraeder gibt es für Tetraederzahlen von %1 bis %2."));
    return line.arg(field.minimum).arg(field.maximum);
}

} // namespace kaleido
