#include "hingespinbox.h"

#include "papernet.h"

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

// The values are 0 and MinHingeMm up to the maximum: a step that would land
// between them lands on the nearer end that the step goes towards.
void HingeSpinBox::stepBy(int steps) {
    const int from = value() == minimum() && m_fitting > 0 ? m_fitting : value();
    int to = std::min(from + steps, maximum());
    if (to < MinHingeMm) {
        to = value() == minimum() ? (steps > 0 || m_fitting > 0 ? MinHingeMm : minimum())
                                  : minimum();
    }
    setValue(to);
    selectAll();
}

QAbstractSpinBox::StepEnabled HingeSpinBox::stepEnabled() const {
    if (value() == minimum()) {
        return m_fitting > 0 ? StepUpEnabled | StepDownEnabled : StepUpEnabled;
    }
    return value() == maximum() ? StepDownEnabled : StepUpEnabled | StepDownEnabled;
}

} // namespace kaleido
