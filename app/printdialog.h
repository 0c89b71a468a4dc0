#pragma once
// "3D-Druckvorlage speichern …": the hinge (with the largest that fits the
// build volume), the clearance and the format, then where to save. The
// window holds the dialog as a replaceable function, as it does the others,
// so that the command can be driven without one.

#include "printring.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kaleido {

struct PrintChoice {
    double hingeMm = 0.0; // 0: the largest whole millimetre that fits
    double clearanceMm = DefaultClearanceMm;
    bool stl = false; // a binary STL instead of a 3MF
};

struct PrintTarget {
    QString path; // ends in .3mf or .stl
    double hingeMm = 0.0;
    double clearanceMm = DefaultClearanceMm;
};

struct PrintDialogInput {
    PrintChoice start;
    // The smallest and largest hinge of the ring shown at a clearance.
    std::function<PrintHinges(double clearanceMm)> hinges;
};

using PrintChooser =
    std::function<std::optional<PrintTarget>(QWidget* parent, const PrintDialogInput& input)>;

std::optional<PrintChoice> askForPrintChoice(QWidget* parent, const PrintDialogInput& input);
// The dialog, then where to save it.
std::optional<PrintTarget> askForPrint(QWidget* parent, const PrintDialogInput& input);

// The name chosen, with the format's extension when it has neither.
QString printPath(const QString& chosen, bool stl);

} // namespace kaleido
