#pragma once
// The hinge's entry of the net's dialog: whole millimetres from the
// smallest hinge the tabs have room at, or 0 for "so groß, wie es passt
// (44 mm)" with the hinge that gives. Up and Down from there step from that
// hinge, not from 0; Down from the smallest hinge gives "so groß, wie es
// passt" again. A hinge typed below the smallest is the dialog's to refuse.

#include <QSpinBox>

namespace kaleido {

class HingeSpinBox : public QSpinBox {
public:
    explicit HingeSpinBox(QWidget* parent = nullptr);

    // The hinge "so groß, wie es passt" stands for; 0: none is known.
    void setFitting(int mm);
    int fitting() const { return m_fitting; }

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_fitting = 0;
};

} // namespace kaleido
