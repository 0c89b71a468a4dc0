/*
 * Asks where to save a picture or an animation and settles the format. Both dialogs list their
 * filters in table order and turn the chosen filter back into a format by its position. The file
 * name's extension then decides if it fits the kind of export, and the filter only if it does not.
 * An animation also needs a frame count, and cancelling either of its dialogs returns nothing.
 */
#include "savetargets.h"

#include "dialogtitle.h"
#include "lastfolder.h"
#include "turnexport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QStringList>

#include <array>
#include <utility>

namespace kaleido {
namespace {

constexpr std::int32_t DegreesPerTurn = 360;
// Short sequences are padded too: ten frames are numbered 000 to 009.
constexpr int MinNumberWidth = 3;

// The format table's dialog filters, for lupdate to find.
[[maybe_unused]] constexpr const char* FilterTexts[] = {
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "PNG-Bild (*.png)"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "SVG-Grafik (*.svg)"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "JSON-Daten (*.json)"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "OBJ-Modell (*.obj)"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "glTF-3D-Modell (*.glb)"),
};

// What "Animation speichern …" offers, the first taken when the name says none.
struct AnimationFilter {
    const char* text;
    OutputFormat format;
};
// The row order counts: askForAnimation uses a filter's place in the dialog's list as the index
// into this array.
const std::array<AnimationFilter, 3> AnimationFilters{{
    {QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "GIF-Animation (*.gif)"), OutputFormat::Gif},
    {QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "glTF-3D-Modell (*.glb)"), OutputFormat::Glb},
    {QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "PNG-Bildfolge (*.png)"), OutputFormat::Png},
}};

// A single picture of the ring, or the ring in 3D.
bool savesOnePose(const FormatFacts& facts) {
    return facts.kind == FormatKind::Picture || facts.kind == FormatKind::Motion;
}

// Appends and does not replace: "ring.txt" saved as PNG becomes "ring.txt.png". The table's
// extension comes without its dot, and its length is passed along so that no terminator is needed.
QString withExtension(const QString& path, const FormatFacts& facts) {
    return path + QLatin1Char('.') +
           QString::fromUtf8(facts.extension.data(),
                             static_cast<qsizetype>(facts.extension.size()));
}

// The formats "Bild speichern …" offers, in the table's order.
std::vector<const FormatFacts*> pictureFormats() {
    // These point at the table's own rows, so they are good only as long as the table is.
    std::vector<const FormatFacts*> formats;
    for (const FormatFacts& facts : formatTable()) {
        if (savesOnePose(facts) && facts.dialogFilter != nullptr) {
            formats.push_back(&facts);
        }
    }
    return formats;
}

// The context must match the one in the QT_TRANSLATE_NOOP marks; otherwise the lookup misses and
// the German source text is shown.
QString text(const char* source) {
    return QCoreApplication::translate("kaleido::Tfkaleido", source);
}

QString startFolder() {
    return dialogFolder(QStandardPaths::PicturesLocation);
}

} // namespace

// With the PNG filter, "ring.svg" stays as it is and is saved as SVG, while "ring.gif" becomes
// "ring.gif.png".
PictureTarget pictureTarget(const QString& path, OutputFormat filterFormat) {
    const std::optional<OutputFormat> byName = formatForPath(path.toStdString());
    // A GIF is an animation, a PDF the paper net: neither is a picture.
    if (byName && savesOnePose(formatFacts(*byName))) {
        return {path, *byName};
    }
    const std::vector<const FormatFacts*> formats = pictureFormats();
    // Stays the choice when the filter's format is not among those offered.
    const FormatFacts* chosen = formats.front();
    for (const FormatFacts* facts : formats) {
        chosen = facts->format == filterFormat ? facts : chosen;
    }
    return {withExtension(path, *chosen), chosen->format};
}

PictureTarget animationTarget(const QString& path, OutputFormat filterFormat) {
    const std::optional<OutputFormat> byName = formatForPath(path.toStdString());
    for (const AnimationFilter& filter : AnimationFilters) {
        // An empty byName equals no format, so a name without a known extension falls through to
        // the filter.
        if (byName == filter.format) {
            return {path, *byName};
        }
    }
    OutputFormat chosen = AnimationFilters.front().format;
    for (const AnimationFilter& filter : AnimationFilters) {
        chosen = filter.format == filterFormat ? filter.format : chosen;
    }
    return {withExtension(path, formatFacts(chosen)), chosen};
}

// Builds a printf pattern: "50%.png" with 360 frames gives "50%%-%03d.png". A .png ending in any
// case is cut off first, so that the number lands before it; another ending stays part of the
// name.
std::string numberedPattern(const QString& path, std::int32_t frames) {
    const QFileInfo info(path);
    QString base = info.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0
                       ? path.left(path.size() - info.suffix().size() - 1)
                       : path;
    // Must come before the number's own % is appended, or that one would be doubled as well.
    base.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Numbering starts at 0, so the last number sets the width: 1000 frames end at 999 and need
    // three digits, 1001 need four.
    const int width =
        std::max(MinNumberWidth, static_cast<int>(QString::number(frames - 1).size()));
    return (base + QStringLiteral("-%0") + QString::number(width) + QStringLiteral("d.png"))
        .toStdString();
}

std::int32_t framesPerTurn(bool gif) {
    return DegreesPerTurn / (gif ? DefaultGifStep : 1);
}

std::optional<PictureTarget> askForPicture(QWidget* parent) {
    const std::vector<const FormatFacts*> formats = pictureFormats();
    QStringList filters;
    for (const FormatFacts* facts : formats) {
        filters << text(facts->dialogFilter);
    }
    // Goes in as the preselected filter and comes back as the one the user left selected.
    QString chosenFilter = filters.front();
    const QString path = QFileDialog::getSaveFileName(
        parent, text(QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Bild speichern")),
        startFolder() + QStringLiteral("/kaleidozyklus.png"), filters.join(QStringLiteral(";;")),
        &chosenFilter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    rememberFolder(path);
    // indexOf gives -1 for a text not in the list, which becomes 0, the first filter. The index
    // suits `formats` because `filters` was filled from it in the same order.
    const auto index =
        static_cast<std::size_t>(std::max(0, static_cast<int>(filters.indexOf(chosenFilter))));
    return pictureTarget(path, formats.at(index)->format);
}

std::optional<AnimationTarget> askForAnimation(QWidget* parent) {
    const char* title = QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Animation speichern");
    QStringList filters;
    for (const AnimationFilter& filter : AnimationFilters) {
        filters << text(filter.text);
    }
    QString chosenFilter = filters.front();
    const QString path = QFileDialog::getSaveFileName(
        parent, text(title), startFolder() + QStringLiteral("/kaleidozyklus.gif"),
        filters.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // Done before the frame count is asked for, so the folder is remembered even if that second
    // dialog is cancelled.
    rememberFolder(path);
    const auto index =
        static_cast<std::size_t>(std::max(0, static_cast<int>(filters.indexOf(chosenFilter))));
    const PictureTarget target = animationTarget(path, AnimationFilters.at(index).format);
    // Taken from the settled target, not the filter, since a typed extension can overrule the
    // filter and the proposed count depends on it.
    const bool gif = target.format == OutputFormat::Gif;
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FrameCountDialog"));
    dialog.setWindowTitle(text(title));
    dialog.setLabelText(text(QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Anzahl der Bilder:")));
    dialog.setInputMode(QInputDialog::IntInput);
    // The range goes before the value: the dialog limits a value to the range in force, and its
    // default maximum of 99 would cut 360 down.
    dialog.setIntRange(1, MaxFrames);
    dialog.setIntValue(framesPerTurn(gif));
    keepTitleWhole(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The path of a PNG sequence is still the plain name here; numberedPattern has not been
    // applied to it.
    return AnimationTarget{target.path, target.format, dialog.intValue()};
}

} // namespace kaleido
