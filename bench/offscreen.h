#pragma once
// The benches draw as on a screen but without one: the offscreen platform,
// unless the caller chose another; `screens`, when given, is its screen's
// description (a window opens within its screen). Before the application is
// made.

#include <QByteArray>
#include <QtGlobal>

namespace kaleido {

inline void drawOffscreen(const char* screens = nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", screens != nullptr
                                       ? QByteArray("offscreen:configfile=") + screens
                                       : QByteArray("offscreen"));
    }
}

} // namespace kaleido
