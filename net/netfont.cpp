#include "netfont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>

namespace kaleido {
namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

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

bool prepareFonts() {
    if (QCoreApplication::instance() != nullptr) {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    }
    static char name[] = "kaleidozyklus-export";
#ifdef _WIN32
    // Windows' own platform needs no display.
    static int argc = 1;
    static char* argv[] = {name, nullptr};
#else
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static int argc = 3;
    static char* argv[] = {name, platform, offscreen, nullptr};
#endif
    // The application sets the user's locale, which would change how the C
    // library writes numbers; and its start-up remarks are not the user's concern.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    new QGuiApplication(argc, argv); // Qt keeps it as the instance
    qInstallMessageHandler(previous);
    std::setlocale(LC_ALL, locale.c_str());
    return true;
}

} // namespace kaleido
