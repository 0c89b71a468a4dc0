#pragma once
// Where the window first appears: centred on the screen, never above or left
// of its top-left corner; and the size it takes there, which the screen's
// available area holds whole, frame and title bar too.

#include <QPoint>
#include <QSize>

namespace kaleido {

constexpr QPoint centredTopLeft(QSize screen, QSize window) {
    const int left = (screen.width() - window.width()) / 2;
    const int top = (screen.height() - window.height()) / 2;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

// The client size that keeps a window of `frame` (client and frame) inside
// `available`: `client` where it fits, else smaller by what overflows.
constexpr QSize clientWithin(QSize available, QSize frame, QSize client) {
    const int wide = frame.width() - available.width();
    const int high = frame.height() - available.height();
    return {wide > 0 ? client.width() - wide : client.width(),
            high > 0 ? client.height() - high : client.height()};
}

} // namespace kaleido
