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
constexpr int MinNumberWidth = 3;

// The format table's dialog filters, for lupdate to find.
[[maybe_unused]] constexpr const char* FilterTexts[] = {
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "PNG-Bild (*.png)"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "SVG-Grafik (*.svg)"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "JSON-Daten (*.json)"),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "OBJ-Modell (*.obj)"),
};

// The formats "Bild speichern …" offers, in the table's order.
std::vector<const FormatFacts*> pictureFormats() {
    std::vector<const FormatFacts*> formats;
    for (const FormatFacts& facts : formatTable()) {
        if (facts.kind == FormatKind::Picture && facts.dialogFilter != nullptr) {
            formats.push_back(&facts);
        }
    }
    return formats;
}

QString text(const char* source) {
    return QCoreApplication::translate("kaleido::Tfkaleido", source);
}

QString startFolder() {
    return dialogFolder(QStandardPaths::PicturesLocation);
}

} // namespace

PictureTarget pictureTarget(const QString& path, OutputFormat filterFormat) {
    const std::optional<OutputFormat> byName = formatForPath(path.toStdString());
    // A GIF is an animation, a PDF the paper net: neither is a picture.
    if (byName && formatFacts(*byName).kind == FormatKind::Picture) {
        return {path, *byName};
    }
    const std::vector<const FormatFacts*> formats = pictureFormats();
    const FormatFacts* chosen = formats.front();
    for (const FormatFacts* facts : formats) {
        chosen = facts->format == filterFormat ? facts : chosen;
    }
    return {path + QLatin1Char('.') +
                QString::fromUtf8(chosen->extension.data(),
                                  static_cast<qsizetype>(chosen->extension.size())),
            chosen->format};
}

std::string numberedPattern(const QString& path, std::int32_t frames) {
    const QFileInfo info(path);
    QString base = info.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0
                       ? path.left(path.size() - info.suffix().size() - 1)
                       : path;
    base.replace(QLatin1Char('%'), QStringLiteral("%%"));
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
    QString chosenFilter = filters.front();
    const QString path = QFileDialog::getSaveFileName(
        parent, text(QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Bild speichern")),
        startFolder() + QStringLiteral("/kaleidozyklus.png"), filters.join(QStringLiteral(";;")),
        &chosenFilter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    rememberFolder(path);
    const auto index =
        static_cast<std::size_t>(std::max(0, static_cast<int>(filters.indexOf(chosenFilter))));
    return pictureTarget(path, formats.at(index)->format);
}

std::optional<AnimationTarget> askForAnimation(QWidget* parent) {
    const QString gifFilter =
        text(QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "GIF-Animation (*.gif)"));
    const QString pngFilter =
        text(QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "PNG-Bildfolge (*.png)"));
    QString chosenFilter = gifFilter;
    QString path = QFileDialog::getSaveFileName(
        parent, text(QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Animation speichern")),
        startFolder() + QStringLiteral("/kaleidozyklus.gif"),
        gifFilter + QStringLiteral(";;") + pngFilter, &chosenFilter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    rememberFolder(path);
    const std::optional<OutputFormat> byName = formatForPath(path.toStdString());
    const bool gif = byName ? *byName == OutputFormat::Gif : chosenFilter == gifFilter;
    if (!byName || (*byName != OutputFormat::Gif && *byName != OutputFormat::Png)) {
        path += gif ? QStringLiteral(".gif") : QStringLiteral(".png");
    }
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FrameCountDialog"));
    dialog.setWindowTitle(text(QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Animation speichern")));
    dialog.setLabelText(text(QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Anzahl der Bilder:")));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(1, MaxFrames);
    dialog.setIntValue(framesPerTurn(gif));
    keepTitleWhole(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return AnimationTarget{path, gif, dialog.intValue()};
}

} // namespace kaleido
