#include "paintbox.h"

#include <QPainter>

namespace kaleido {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
}

void PaintBox::present(const QImage& picture, qreal devicePixelRatio) {
    m_picture = picture;
    m_pictureRatio = devicePixelRatio;
    updateOpacity();
    if (m_inPaintEvent) {
        return;
    }
    // The paint event this triggers only copies the picture; asking for a
    // new one there would compute the same picture twice.
    m_presenting = true;
    repaint();
    m_presenting = false;
}

void PaintBox::paintEvent(QPaintEvent*) {
    if (!m_presenting) {
        m_inPaintEvent = true;
        emit OnPaint();
        m_inPaintEvent = false;
    }
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    if (m_pictureRatio == 1.0) {
        painter.drawImage(0, 0, m_picture);
    } else {
        // Lands on the device pixels one to one: nothing is scaled or blurred.
        const QSizeF logical = QSizeF(m_picture.size()) / m_pictureRatio;
        painter.drawImage(QRectF(QPointF(0, 0), logical), m_picture, QRectF(m_picture.rect()));
    }
}

void PaintBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateOpacity();
}

void PaintBox::updateOpacity() {
    const QSizeF covered = QSizeF(m_picture.size()) / m_pictureRatio;
    setAttribute(Qt::WA_OpaquePaintEvent,
                 !m_picture.isNull() && covered.width() >= width() && covered.height() >= height());
}

} // namespace kaleido
