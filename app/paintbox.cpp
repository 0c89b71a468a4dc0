#include "paintbox.h"

#include <QPainter>

namespace kaleido {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
}

void PaintBox::present(const QImage& picture) {
    m_picture = picture;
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
    if (!m_picture.isNull()) {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
    }
}

void PaintBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateOpacity();
}

void PaintBox::updateOpacity() {
    setAttribute(Qt::WA_OpaquePaintEvent, !m_picture.isNull() && m_picture.size() == size());
}

} // namespace kaleido
