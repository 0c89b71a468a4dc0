#pragma once
// Where the window first appears: centred on the screen, never above or left
// of its top-left corner.

#include <QPoint>
#include <QSize>

namespace kaleido {

constexpr QPoint centredTopLeft(QSize screen, QSize window) {
    const int left = (screen.width() - window.width()) / 2;
    const int top = (screen.height() - window.height()) / 2;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

} // namespace kaleido
