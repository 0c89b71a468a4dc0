#pragma once
// The dialogs of "Bilder auf den Flächen …" and "Faltvorlage speichern …".
// The window holds them as replaceable functions, as it does the save
// dialogs, so that both commands can be driven without a dialog.

#include "picturerows.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kaleido {

struct NetTarget {
    QString path;         // ends in .pdf, .svg or .json
    bool letter = false;  // US Letter instead of A4
    double hingeMm = 0.0; // 0: the largest whole millimetre that fits
    std::vector<WindowPicture> pictures;
};

using FacePicturesChooser = std::function<std::optional<std::vector<WindowPicture>>(
    QWidget* parent, const std::vector<WindowPicture>& current)>;
using NetChooser = std::function<std::optional<NetTarget>(
    QWidget* parent, const std::vector<WindowPicture>& current)>;

std::optional<std::vector<WindowPicture>>
askForFacePictures(QWidget* parent, const std::vector<WindowPicture>& current);
std::optional<NetTarget> askForNet(QWidget* parent, const std::vector<WindowPicture>& current);

// The name the user chose with the extension of the chosen filter when the
// name has none of the three.
QString netPath(const QString& chosen, const QString& filterExtension);

} // namespace kaleido
