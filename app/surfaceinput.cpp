/*
 * Filters the surface's mouse events and turns them into signals with whole steps. A left press
 * starts both drag axes, moves feed them, and the release ends the drag. Wheel events and the
 * handled presses and moves stop here; everything else goes on to the surface.
 */
#include "surfaceinput.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace kaleido {

// The surface becomes the parent and so deletes this filter with itself.
SurfaceInput::SurfaceInput(QWidget* surface) : QObject(surface) {
    surface->installEventFilter(this);
}

bool SurfaceInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A movement that yields no click emits nothing, but the event is still consumed.
        if (const int clicks = m_wheel.add(wheel->angleDelta().y()); clicks != 0) {
            emit zoomClicks(clicks);
        }
        wheel->accept();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            break;
        }
        const QPoint at = mouse->position().toPoint();
        m_across.start(at.x());
        m_upDown.start(at.y());
        m_dragging = true;
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The button state is checked as well as the flag, so a drag whose release did not arrive
        // here stops turning the ring.
        if (!m_dragging || !(mouse->buttons() & Qt::LeftButton)) {
            break;
        }
        const QPoint at = mouse->position().toPoint();
        // The axes are independent: a slanted move can emit both signals, the turn first.
        if (const int degrees = m_across.moveTo(at.x()); degrees != 0) {
            emit turnDragged(degrees);
        }
        if (const int degrees = m_upDown.moveTo(at.y()); degrees != 0) {
            emit tiltDragged(degrees);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dragging = false;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kaleido
