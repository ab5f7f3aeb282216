#include "platform/kit/RoundProgressView.h"

#include <QPainter>

RoundProgressView::RoundProgressView(QWidget* parent) : QWidget(parent) {}

void RoundProgressView::setProgress(qreal progress)
{
    const qreal bounded = qBound<qreal>(0, progress, 1);
    // Told again what it shows, it is not repainted.
    if (bounded == m_progress)
        return;
    m_progress = bounded;
    update();
}

void RoundProgressView::setTintColor(const QColor& color)
{
    if (color == m_tint)
        return;
    m_tint = color;
    update();
}

void RoundProgressView::setTrackTintColor(const QColor& color)
{
    if (color == m_track)
        return;
    m_track = color;
    update();
}

void RoundProgressView::setBorderWidth(qreal width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    update();
}

void RoundProgressView::setLineWidth(qreal width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    update();
}

void RoundProgressView::paintEvent(QPaintEvent*)
{
    // A clear track and no arc yet (every ring as a reading's rings start growing) leave
    // nothing to draw.
    const int span = qRound(m_progress * 360 * 16);
    const bool track = m_track.alpha() != 0;
    const bool arc = span != 0 && m_tint.alpha() != 0;
    if (!track && !arc)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal inset = m_lineWidth / 2 + m_borderWidth;
    const QRectF ring((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - 2 * inset, side - 2 * inset);
    if (ring.isEmpty())
        return;
    if (track) {
        painter.setPen(QPen(m_track, m_lineWidth));
        painter.drawEllipse(ring);
    }
    if (arc) {
        painter.setPen(QPen(m_tint, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(ring, 90 * 16, -span);
    }
}
