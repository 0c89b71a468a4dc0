// The surface menu's choice of ring, one entry per row of the ring table,
// one checked at a time.
#include "ukaleido.h"

#include "paintbox.h"
#include "ringfit.h"
#include "spinedit.h"
#include "zoom.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>

namespace kaleido {
namespace {

// The ring table's window words, for lupdate to find: model/ is plain C++.
[[maybe_unused]] constexpr const char* RingTexts[] = {
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Verformbare Tetraeder"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Starre Tetraeder"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Möbius-Ring"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido",
                      "Starre Tetraeder gibt es für gerade Tetraederzahlen von %1 bis %2."),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido",
                      "Möbius-Ringe gibt es für Tetraederzahlen von %1 bis %2."),
};

} // namespace

void Tfkaleido::buildRingActions() {
    // Exclusive but optional, so that unchecking "Starre Tetraeder" goes back
    // to the window's own ring, as it did when it was a lone entry.
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const RingFacts& ring : ringTable()) {
        QAction* action = SurfaceMenu->addAction(tr(ring.menuText));
        action->setObjectName(QString::fromLatin1(ring.actionName));
        action->setCheckable(true);
        action->setData(static_cast<int>(ring.kind));
        group->addAction(action);
        RingActions.push_back(action);
    }
    ClassicAction = RingActions.at(0);
    RigidAction = RingActions.at(1);
    MoebiusAction = RingActions.at(2);
    RingActions.front()->setChecked(true);
    for (QAction* action : group->actions()) {
        connect(action, &QAction::toggled, this, &Tfkaleido::ringToggled);
    }
}

void Tfkaleido::ringToggled() {
    if (std::none_of(RingActions.begin(), RingActions.end(),
                     [](const QAction* action) { return action->isChecked(); })) {
        RingActions.front()->setChecked(true); // toggles again, and that call goes on
        return;
    }
    const RingModel ring = shownRing();
    if (ring == m_ringShown) {
        return; // the other half of a switch between two entries
    }
    // The window's own ring keeps its zoom; the others are fitted.
    if (m_ringShown == DefaultRing) {
        m_classicScale = Scale;
    }
    m_ringShown = ring;
    // The text stays: a count the new ring has no ring for says so, and the
    // field's rules go on with this ring's numbers.
    const RingCountField field = ringCountField(ring);
    SpinEdit1->setRange(field.minimum, field.maximum);
    SpinEdit1->setIncrement(field.step);
    if (ring == DefaultRing && m_classicScale > 0.0) {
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
    return tr(ringFacts(shownRing()).missingText).arg(field.minimum).arg(field.maximum);
}

} // namespace kaleido
