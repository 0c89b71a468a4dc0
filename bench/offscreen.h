#pragma once
// The benches draw as on a screen but without one: the offscreen platform,
// unless the caller chose another. Before the application is made.

#include <QByteArray>
#include <QtGlobal>

namespace kaleido {

inline void drawOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

} // namespace kaleido
