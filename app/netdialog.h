#pragma once
// The net's dialog: the paper, the hinge and the pictures. OK with a hinge
// too large for the paper shows why in a box and keeps the dialog open with
// its entries.

#include "netdialogs.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace kaleido {

class HingeSpinBox;
class PictureRows;

class NetDialog : public QDialog {
    Q_OBJECT
public:
    NetDialog(QWidget* parent, NetDialogInput input, const QString& title);

    NetChoice choice() const;

    QComboBox* paperBox() const { return m_paper; }
    HingeSpinBox* hingeBox() const { return m_hinge; }
    PictureRows* pictureRows() const { return m_rows; }

    void accept() override;

private:
    void paperChanged();

    NetDialogInput m_input;
    QComboBox* m_paper;
    HingeSpinBox* m_hinge;
    PictureRows* m_rows;
};

} // namespace kaleido
