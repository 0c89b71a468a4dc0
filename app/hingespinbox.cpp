/*
 * Lets the range's minimum, 0, stand for the fitting hinge, which the box shows as a text instead
 * of a number. setFitting renews that text, and stepBy and stepEnabled treat the minimum as if the
 * fitting hinge were entered there.
 */
#include "hingespinbox.h"

#include <QCoreApplication>

#include <algorithm>

namespace kaleido {
namespace {

constexpr int LargestHingeMm = 500;

QString dialogText(const char* source) {
    return QCoreApplication::translate("kaleido::NetDialogs", source);
}

} // namespace

HingeSpinBox::HingeSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(0, LargestHingeMm);
    setSuffix(QStringLiteral(" mm"));
    setFitting(0);
}

void HingeSpinBox::setFitting(int mm) {
    m_fitting = mm;
    setSpecialValueText(
        mm > 0
            ? dialogText(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "so groß, wie es passt (%1 mm)"))
                  .arg(mm)
            : dialogText(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "so groß, wie es passt")));
}

void HingeSpinBox::stepBy(int steps) {
    if (value() == minimum() && m_fitting > 0) {
        // From a fitting 44 mm, one step up gives 45 and one down 43. The lower limit is 1, as 0
        // would select the fitting hinge again.
        setValue(std::clamp(m_fitting + steps, minimum() + 1, maximum()));
        selectAll();
        return;
    }
    QSpinBox::stepBy(steps);
}

QAbstractSpinBox::StepEnabled HingeSpinBox::stepEnabled() const {
    if (value() == minimum() && m_fitting > 0) {
        return StepUpEnabled | StepDownEnabled;
    }
    return QSpinBox::stepEnabled();
}

} // namespace kaleido
