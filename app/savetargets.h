#pragma once
// Where the window saves to: the dialogs of "Bild speichern …" and
// "Animation speichern …". The window holds them as replaceable functions,
// so that saving can be driven without a dialog.

#include "settings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kaleido {

struct PictureTarget {
    QString path;
    OutputFormat format; // Png, Svg, Json, Obj or Glb
};

struct AnimationTarget {
    QString path;        // a GIF or GLB, or the name the numbers of a PNG sequence go into
    OutputFormat format; // Gif, Glb or Png
    std::int32_t frames;
};

using PictureChooser = std::function<std::optional<PictureTarget>(QWidget* parent)>;
using AnimationChooser = std::function<std::optional<AnimationTarget>(QWidget* parent)>;

std::optional<PictureTarget> askForPicture(QWidget* parent);
std::optional<AnimationTarget> askForAnimation(QWidget* parent);

// The format a chosen name asks for by its extension, or else the chosen
// filter's, whose extension the name then gets.
PictureTarget pictureTarget(const QString& path, OutputFormat filterFormat);

// The same for "Animation speichern …": a GIF, a GLB or a PNG sequence.
PictureTarget animationTarget(const QString& path, OutputFormat filterFormat);

// The exporter's pattern for a PNG sequence under `path`: "turn.png" with 360
// frames gives "turn-%03d.png", its files turn-000.png to turn-359.png.
std::string numberedPattern(const QString& path, std::int32_t frames);

// The pictures of one full turn at the format's default step.
std::int32_t framesPerTurn(bool gif);

} // namespace kaleido
