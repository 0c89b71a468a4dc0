// The surface menu's choice of ring: the window's own ring, the rigid ring
// and the Moebius ring, one checked at a time.
#include "ukaleido.h"

#include "paintbox.h"
#include "ringfit.h"
#include "spinedit.h"
#include "zoom.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <array>

namespace kaleido {
namespace {

// The Moebius ring's counts, as the model builds them.
constexpr std::int32_t FewestMoebiusLinks = 7;
constexpr std::int32_t MostMoebiusLinks = 22;

} // namespace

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
    if (ring == RingModel::Classic) {
        if (m_classicScale > 0.0) {
            Scale = m_classicScale;
        }
    } else if (Scale > 0.0) {
        Scale = fittingScale(ring, SpinEdit1->Value(), SpinEdit3->Value(), SpinEdit2->Value(),
                             Scale, Paintbox1->width(), Paintbox1->height());
    }
    if (SaveNetAction != nullptr) {
        SaveNetAction->setVisible(paperRingShown());
    }
    Paintbox1Paint();
}

QString Tfkaleido::missingRingText() const {
    if (shownRing() == RingModel::Moebius) {
        return tr("Möbius-Ringe gibt es für Tetraederzahlen von %1 bis %2.")
            .arg(std::max(FewestMoebiusLinks, SpinEdit1->MinValue()))
            .arg(std::min(MostMoebiusLinks, SpinEdit1->MaxValue()));
    }
    return tr("Starre Tetraeder gibt es für gerade Tetraederzahlen von 6 bis 22.");
}

} // namespace kaleido
