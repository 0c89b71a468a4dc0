/*
 * Sets the net's font in device pixels and measures with that same font, dividing by the
 * NetDotsPerMm that scaled it, so widths come back in millimetres.
 */
#include "netfont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>

namespace kaleido {
QFont netFont(double sizeMm, bool bold) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    // A net with hinges of a few hundredths of a millimetre still has a font.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(sizeMm * NetDotsPerMm))));
    font.setBold(bold);
    return font;
}

TextWidth netTextWidth() {
    return [](const std::string& text, double sizeMm, bool bold) {
        const QFontMetricsF metrics(netFont(sizeMm, bold));
        return metrics.horizontalAdvance(QString::fromStdString(text)) / NetDotsPerMm;
    };
}

// qobject_cast gives null both when there is no application object and when it is a plain
// QCoreApplication, so either case answers false.
bool fontsReady() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace kaleido
