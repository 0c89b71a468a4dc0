#pragma once
// The drawing surface. It computes nothing: it asks for a picture on every
// paint event and paints only the image it was last handed, at (0, 0).

#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>

namespace kaleido {

class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent = nullptr);

    // Takes a finished picture and puts it on the screen before returning.
    // Inside the paint event the picture is painted by that same event.
    // `devicePixelRatio` is how many of the picture's pixels make one pixel
    // of the surface: on a scaled screen the picture has the surface's size
    // in device pixels and is copied onto them one to one. `inked`, where
    // known, is the part of the picture (in its pixels) outside which it is
    // all background: a picture of the size and ratio of the one on the
    // screen then goes only where the one or the other is inked, so a small
    // ring on a large surface costs what it covers.
    void present(const QImage& picture, qreal devicePixelRatio = 1.0,
                 std::optional<QRect> inked = std::nullopt);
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
    // The surface's part that holds `inked`, in its own units.
    QRect onSurface(const QRect& inked) const;

    QImage m_picture;
    qreal m_pictureRatio = 1.0;
    std::optional<QRect> m_pictureInked;
    // What the screen shows: background outside this, of m_picture's size
    // and ratio. Unknown after any paint that left part of the surface out.
    std::optional<QRect> m_shownInked;
    // The part the present under way asked to repaint.
    std::optional<QRect> m_asked;
    bool m_inPaintEvent = false;
    bool m_presenting = false;
};

} // namespace kaleido
