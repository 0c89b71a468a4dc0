#include "paintbox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace kaleido {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
}

void PaintBox::present(const QImage& picture, qreal devicePixelRatio, std::optional<QRect> inked) {
    const bool sameGround = picture.size() == m_picture.size() &&
                            devicePixelRatio == m_pictureRatio && !picture.isNull();
    std::optional<QRect> changed;
    if (sameGround && inked && m_shownInked) {
        changed = onSurface(*inked | *m_shownInked);
    }
    m_picture = picture;
    m_pictureRatio = devicePixelRatio;
    m_pictureInked = inked;
    m_shownInked.reset(); // until a paint shows the new picture
    updateOpacity();
    if (m_inPaintEvent) {
        return;
    }
    // The paint event this triggers only copies the picture; asking for a
    // new one there would compute the same picture twice.
    m_presenting = true;
    m_asked = changed;
    if (!changed) {
        repaint();
    } else if (!changed->isEmpty()) {
        repaint(*changed);
    } else {
        m_shownInked = m_pictureInked; // all background before and after
    }
    m_asked.reset();
    m_presenting = false;
}

QRect PaintBox::onSurface(const QRect& inked) const {
    if (inked.isEmpty()) {
        return {};
    }
    const QRectF logical(QPointF(inked.topLeft()) / m_pictureRatio,
                         QSizeF(inked.size()) / m_pictureRatio);
    // A pixel more each way for the rounding of scaled screens.
    return logical.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

void PaintBox::paintEvent(QPaintEvent* event) {
    if (!m_presenting) {
        m_inPaintEvent = true;
        emit OnPaint();
        m_inPaintEvent = false;
    }
    if (m_picture.isNull()) {
        return;
    }
    const QRegion& painted = event->region();
    const bool whole = (QRegion(rect()) - painted).isEmpty();
    const bool asked = m_asked && (QRegion(*m_asked) - painted).isEmpty();
    m_shownInked = whole || asked ? m_pictureInked : std::nullopt;
    // The painter is clipped to the region, so only that part is copied.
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
