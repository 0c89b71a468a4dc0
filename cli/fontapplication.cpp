#include "fontapplication.h"

#include <QGuiApplication>

#include <clocale>
#include <string>

namespace kaleido {
namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

bool startFontApplication() {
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
