#pragma once
// The drawing surface. It computes nothing: it asks for a picture on every
// paint event and paints only the image it was last handed, at (0, 0).

#include <QImage>
#include <QWidget>

namespace kaleido {

class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // Takes a finished picture and puts it on the screen before returning.
    // Inside the paint event the picture is painted by that same event.
    // `devicePixelRatio` is how many of the picture's pixels make one pixel
    // of the surface: on a scaled screen the picture has the surface's size
    // in device pixels and is copied onto them one to one.
    void present(const QImage& picture, qreal devicePixelRatio = 1.0);
    const QImage& picture() const { return m_picture; }

signals:
    // A paint request from the window system; the handler is expected to
    // present a picture of the current size.
    void OnPaint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A picture that covers the whole surface hides the panels behind it, so
    // they need not be painted first.
    void updateOpacity();

    QImage m_picture;
    qreal m_pictureRatio = 1.0;
    bool m_inPaintEvent = false;
    bool m_presenting = false;
};

} // namespace kaleido
