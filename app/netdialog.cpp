/*
 * Lets the user set paper, hinge and pictures for a net, and closes on OK only when the hinge
 * passes the limits for the chosen paper. The constructor fills the controls from the input; from
 * then on a change of paper runs paperChanged, which asks the input's hinge function again and
 * updates the hinge box. On OK, accept takes the entries through choice, as callers do once the
 * dialog has closed, and tests them against the same function. Index 0 of the paper box means A4
 * and index 1 Letter wherever the index is read or set.
 */
#include "netdialog.h"

#include "dialogtitle.h"
#include "hingespinbox.h"
#include "papernet.h"
#include "picturefailuretext.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>

namespace kaleido {
namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP marks; with another one the lookup
// finds nothing and the German source text appears.
QString text(const char* source) {
    return QCoreApplication::translate("kaleido::NetDialogs", source);
}

} // namespace

NetDialog::NetDialog(QWidget* parent, NetDialogInput input, const QString& title)
    : QDialog(parent), m_input(std::move(input)), m_paper(new QComboBox(this)),
      m_hinge(new HingeSpinBox(this)), m_rows(new PictureRows(this)) {
    setObjectName(QStringLiteral("NetDialog"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_paper->setObjectName(QStringLiteral("NetPaper"));
    m_paper->addItem(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "A4 (210 × 297 mm)")));
    m_paper->addItem(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Letter (215,9 × 279,4 mm)")));
    // The printer's paper wins over the starting entry: printerLetter false with start.letter true
    // still selects A4.
    const bool letter = m_input.printerLetter.value_or(m_input.start.letter);
    m_paper->setCurrentIndex(letter ? 1 : 0);
    // A printer's paper is chosen in its own dialog.
    m_paper->setEnabled(!m_input.printerLetter);
    form->addRow(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Papier:")), m_paper);
    m_hinge->setObjectName(QStringLiteral("NetHinge"));
    // The box holds whole millimetres, so 43.6 becomes 44, and setValue keeps the result within
    // the box's range.
    m_hinge->setValue(static_cast<int>(std::lround(m_input.start.hingeMm)));
    form->addRow(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Gelenkkante:")), m_hinge);
    layout->addLayout(form);
    layout->addWidget(
        new QLabel(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Bilder auf den Flächen:"))));
    m_rows->setPictures(m_input.start.pictures);
    layout->addWidget(m_rows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NetDialog::reject);
    layout->addWidget(buttons);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &NetDialog::paperChanged);
    // The index was set before the signal was connected, so the first paper's fitting hinge has to
    // be fetched by this direct call.
    paperChanged();
    // Needs the title and the layout from above: it measures the one and adds a row to the other.
    keepTitleWhole(*this);
}

NetChoice NetDialog::choice() const {
    return {m_paper->currentIndex() == 1, static_cast<double>(m_hinge->value()),
            m_rows->pictures()};
}

void NetDialog::paperChanged() {
    const bool letter = m_paper->currentIndex() == 1;
    m_hinge->setFitting(m_input.hinges ? m_input.hinges(letter).fitting : 0);
}

// Every hinge the net would refuse is refused here, in the dialog's words,
// before a file or print dialog opens.
void NetDialog::accept() {
    const NetChoice chosen = choice();
    const NetHinges hinges = m_input.hinges ? m_input.hinges(chosen.letter) : NetHinges{};
    std::optional<ExportFailure> refused;
    // A hinge of 0 passes both tests, as it stands for the largest that fits. A largest of 0
    // switches the upper test off. With a largest of 44, an entry of 50 is refused as NetTooLarge
    // and 44 goes along for the message.
    if (chosen.hingeMm > 0.0 && chosen.hingeMm < MinHingeMm) {
        refused.emplace();
        refused->kind = ExportFailure::Kind::NetHingeTooSmall;
    } else if (chosen.hingeMm > hinges.largest && hinges.largest > 0) {
        refused.emplace();
        refused->kind = ExportFailure::Kind::NetTooLarge;
        refused->largestHingeMm = hinges.largest;
    }
    if (refused) {
        refused->hingeMm = chosen.hingeMm;
        refused->paper = std::string(paperName(chosen.letter ? NetPaper::Letter : NetPaper::A4));
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), netFailureText(*refused),
                                    QMessageBox::Ok, this);
        box->setObjectName(refused->kind == ExportFailure::Kind::NetTooLarge
                               ? QStringLiteral("NetHingeTooLarge")
                               : QStringLiteral("NetHingeTooSmall"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Unlike exec, open returns at once, so the box lives on the heap and deletes itself when
        // closed. The return below skips QDialog::accept, which is what keeps this dialog open.
        box->open();
        m_hinge->setFocus();
        m_hinge->selectAll();
        return;
    }
    QDialog::accept();
}

} // namespace kaleido
