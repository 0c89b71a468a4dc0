/*
 * Asks for a 3D print file in two modal steps, first the measurements and format, then the file
 * name. askForPrint runs both and returns nothing if either is cancelled. A hinge length of 0
 * means "the largest possible" on the way in and out, so that choice survives a change of the
 * limits.
 */
#include "printdialog.h"

#include "lastfolder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace kaleido {
namespace {

QString text(const char* source) {
    return QCoreApplication::translate("kaleido::PrintDialog", source);
}

// Relies on the box's two decimals; with one, a step of 0.05 would be lost to rounding.
constexpr double ClearanceStep = 0.05;

} // namespace

// exec blocks until the dialog closes, so the dialog can live on the stack and the lambda below
// can hold locals by reference.
std::optional<PrintChoice> askForPrintChoice(QWidget* parent, const PrintDialogInput& input) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "3D-Druckvorlage")));
    auto* form = new QFormLayout;
    auto* clearance = new QDoubleSpinBox(&dialog);
    clearance->setObjectName(QStringLiteral("ClearanceBox"));
    clearance->setRange(MinClearanceMm, MaxClearanceMm);
    clearance->setSingleStep(ClearanceStep);
    clearance->setDecimals(2);
    clearance->setSuffix(QStringLiteral(" mm"));
    clearance->setValue(input.start.clearanceMm);
    auto* hinge = new QDoubleSpinBox(&dialog);
    hinge->setObjectName(QStringLiteral("HingeBox"));
    // Set before the range, because the box rounds its limits to its decimals.
    hinge->setDecimals(1);
    hinge->setSuffix(QStringLiteral(" mm"));
    auto* largest = new QLabel(&dialog);
    largest->setObjectName(QStringLiteral("LargestHinge"));
    auto* format = new QComboBox(&dialog);
    format->setObjectName(QStringLiteral("FormatBox"));
    format->addItem(text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "3MF (ein Objekt je Glied)")));
    format->addItem(text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "STL (binär)")));
    // Index 1 is STL; the result is read back by the same index, so the order of the two items
    // matters.
    format->setCurrentIndex(input.start.stl ? 1 : 0);
    // The hinge's range follows the clearance: more clearance, larger knuckles' room.
    bool first = true;
    // Both the old value and whether it sat at the maximum are read before setRange, which may
    // clamp the value. If the largest length drops from 60 to 58, a hinge at 60 follows to 58 and
    // later back up, while one at 40 stays at 40 as long as the range allows. The first run takes
    // the caller's start value instead.
    const auto clearanceChanged = [&] {
        const PrintHinges h = input.hinges(clearance->value());
        const bool atLargest =
            first ? input.start.hingeMm <= 0.0 : hinge->value() >= hinge->maximum();
        const double wanted = first ? input.start.hingeMm : hinge->value();
        hinge->setRange(h.smallest, h.largest);
        hinge->setValue(atLargest ? h.largest : wanted);
        largest->setText(text(QT_TRANSLATE_NOOP("kaleido::PrintDialog",
                                                "höchstens %1 mm (Bauraum 180 × 180 × 180 mm)"))
                             .arg(h.largest));
        first = false;
    };
    // Run once by hand, since the clearance was set before the connection existed and the hinge
    // has no range yet.
    clearanceChanged();
    QObject::connect(clearance, &QDoubleSpinBox::valueChanged, &dialog, clearanceChanged);
    form->addRow(text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "Gelenkkante:")), hinge);
    form->addRow(QString(), largest);
    form->addRow(text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "Spiel zwischen den Gliedern:")),
                 clearance);
    form->addRow(text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "Format:")), format);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Compared with the box's own maximum, rounded like the value: a limit of 62.34 makes both
    // 62.3, which would fall short of the exact limit.
    const bool largestChosen = hinge->value() >= hinge->maximum();
    return PrintChoice{largestChosen ? 0.0 : hinge->value(), clearance->value(),
                       format->currentIndex() == 1};
}

// A typed 3mf or stl suffix, in either case, wins over the format chosen; other names get one
// appended. "ring.STL" stays, "ring.v2" becomes "ring.v2.3mf".
QString printPath(const QString& chosen, bool stl) {
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    if (suffix == QLatin1String("3mf") || suffix == QLatin1String("stl")) {
        return chosen;
    }
    return chosen + (stl ? QStringLiteral(".stl") : QStringLiteral(".3mf"));
}

std::optional<PrintTarget> askForPrint(QWidget* parent, const PrintDialogInput& input) {
    const std::optional<PrintChoice> choice = askForPrintChoice(parent, input);
    if (!choice) {
        return std::nullopt;
    }
    const QString filter =
        choice->stl ? text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "STL-Modell (*.stl)"))
                    : text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "3MF-Modell (*.3mf)"));
    const QString name = choice->stl ? QStringLiteral("/ring.stl") : QStringLiteral("/ring.3mf");
    const QString path = QFileDialog::getSaveFileName(
        parent, text(QT_TRANSLATE_NOOP("kaleido::PrintDialog", "3D-Druckvorlage speichern")),
        dialogFolder(QStandardPaths::DocumentsLocation) + name, filter);
    // The file dialog returns an empty path when cancelled, and the remembered folder then stays
    // unchanged.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    rememberFolder(path);
    // The format is not passed on separately; the path's suffix carries it.
    return PrintTarget{printPath(path, choice->stl), choice->hingeMm, choice->clearanceMm};
}

} // namespace kaleido
