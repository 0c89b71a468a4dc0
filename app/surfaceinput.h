#pragma once
// The mouse on the drawing surface: the wheel zooms, a drag with the left
// button turns the ring (across) and tilts the view (up and down). It only
// reports whole steps; the window decides what they change. The surface
// takes no focus, so none of this moves the focus away from a control.

#include "gesturemath.h"

#include <QObject>

class QWidget;

namespace kaleido {

class SurfaceInput : public QObject {
    Q_OBJECT
public:
    // Watches `surface`, which must outlive this object or own it.
    explicit SurfaceInput(QWidget* surface);

signals:
    // Positive: "Zoom in" clicks; negative: "Zoom out" clicks.
    void zoomClicks(int clicks);
    // Whole degrees: right is positive.
    void turnDragged(int degrees);
    // Whole degrees: down is positive (the view comes from higher up).
    void tiltDragged(int degrees);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WheelClicks m_wheel;
    DragAxis m_across;
    DragAxis m_upDown;
    bool m_dragging = false;
};

} // namespace kaleido
