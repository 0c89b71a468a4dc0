#pragma once
// The dialogs of "Bilder auf den Flächen …", "Faltvorlage speichern …" and
// "Faltvorlage drucken …". The window holds them as replaceable functions,
// as it does the save dialogs, so that the commands can be driven without a
// dialog.

#include "netexport.h"
#include "picturerows.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kaleido {

// The net's entries: what the dialog shows and gives back.
struct NetChoice {
    bool letter = false;  // US Letter instead of A4
    double hingeMm = 0.0; // 0: the largest whole millimetre that fits
    std::vector<WindowPicture> pictures;
    friend bool operator==(const NetChoice&, const NetChoice&) = default;
};

struct NetTarget {
    QString path;         // ends in .pdf, .svg or .json
    bool letter = false;  // US Letter instead of A4
    double hingeMm = 0.0; // 0: the largest whole millimetre that fits
    std::vector<WindowPicture> pictures;
};

struct NetDialogInput {
    NetChoice start; // the entries the dialog opens with
    // The hinges for the ring shown on either paper.
    std::function<NetHinges(bool letter)> hinges;
    // Printing: the printer's paper, which the dialog shows but does not let change.
    std::optional<bool> printerLetter;
};

// "Bilder auf den Flächen …": its rows as they stand when accepted, empty
// ones too.
using FacePicturesChooser = std::function<std::optional<std::vector<WindowPicture>>(
    QWidget* parent, const std::vector<WindowPicture>& current)>;
// The same dialog once more after a picture could not be read: the rows
// as they were chosen, row `unreadable` marked.
using FacePicturesRetry = std::function<std::optional<std::vector<WindowPicture>>(
    QWidget* parent, const std::vector<WindowPicture>& rows, int unreadable)>;
using NetChooser =
    std::function<std::optional<NetTarget>(QWidget* parent, const NetDialogInput& input)>;
using NetPrintChooser =
    std::function<std::optional<NetChoice>(QWidget* parent, const NetDialogInput& input)>;

std::optional<std::vector<WindowPicture>>
askForFacePictures(QWidget* parent, const std::vector<WindowPicture>& current);
std::optional<std::vector<WindowPicture>>
askForFacePicturesAgain(QWidget* parent, const std::vector<WindowPicture>& rows, int unreadable);
// The net's dialog; a hinge too large for the paper is shown in a box and
// the dialog stays open with its entries.
std::optional<NetChoice> askForNetChoice(QWidget* parent, const NetDialogInput& input);
// The net's dialog, then where to save it; a hinge too large for an SVG's
// one page is said in a box, and the dialog comes back with its entries.
std::optional<NetTarget> askForNet(QWidget* parent, const NetDialogInput& input);
// Where to save the net of `choice`.
std::optional<NetTarget> askForNetFile(QWidget* parent, const NetChoice& choice);

// The name the user chose with the extension of the chosen filter when the
// name has none of the three.
QString netPath(const QString& chosen, const QString& filterExtension);

} // namespace kaleido
