#include "platform/kit/RoundProgressView.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

RoundProgressView::RoundProgressView(QWidget* parent) : QWidget(parent) {}

void RoundProgressView::setProgress(qreal progress)
{
    const qreal bounded = qBound<qreal>(0, progress, 1);
    // Told again what it shows, it is not repainted.
    if (bounded == m_progress)
        return;
    // A growing ring is repainted where its arc changed, not over all it covers: the screen's
    // texts in its middle are not drawn again at every step.
    const QRegion changed = arcChange(m_progress, bounded);
    m_progress = bounded;
    if (!changed.isEmpty())
        updateShown(changed);
}

QRectF RoundProgressView::ring() const
{
    const qreal side = qMin(width(), height());
    const qreal inset = m_lineWidth / 2 + m_borderWidth;
    return QRectF((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - 2 * inset, side - 2 * inset);
}

// What an arc ending at `from` and one ending at `to` may draw differently. The painter draws an
// arc as quarter-circle curves that begin at the top, each flattened into lines as a whole: the
// quarters before the one the change begins in are drawn alike, and from the start of that
// quarter on the arc may differ by a fraction of a pixel. That part of the band is covered by
// small pieces, so the middle of the ring is left alone.
QRegion RoundProgressView::arcChange(qreal from, qreal to) const
{
    const QRectF r = ring();
    if (r.isEmpty())
        return QRegion();
    const QPointF centre = r.center();
    // A point of the arc, `quarters` quarter-turns clockwise from the top.
    auto pointAt = [&](qreal quarters) {
        const qreal radians = (1 - quarters) * M_PI / 2;
        return QPointF(centre.x() + r.width() / 2 * std::cos(radians), centre.y() - r.height() / 2 * std::sin(radians));
    };
    // The pen's half width on each side, and a pixel or so of its smoothed edge.
    const qreal pad = m_lineWidth / 2 + 2;
    constexpr qreal kPiece = 1.0 / 8;  // of a quarter: a piece runs one way in x and y, as its quarter does
    const qreal end = std::max(from, to) * 4;
    QRegion changed;
    for (qreal at = std::floor(std::min(from, to) * 4); at < end; at += kPiece) {
        const QRectF piece = QRectF(pointAt(at), pointAt(std::min(end, at + kPiece))).normalized();
        changed += piece.adjusted(-pad, -pad, pad, pad).toAlignedRect() & rect();
    }
    return changed;
}

void RoundProgressView::setTintColor(const QColor& color)
{
    if (color == m_tint)
        return;
    m_tint = color;
    updateShown(rect());
}

void RoundProgressView::setTrackTintColor(const QColor& color)
{
    if (color == m_track)
        return;
    m_track = color;
    updateShown(rect());
}

void RoundProgressView::setBorderWidth(qreal width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    updateShown(rect());
}

void RoundProgressView::setLineWidth(qreal width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    updateShown(rect());
}

// Drawn by its parent, the view has its parent repaint where it changed.
void RoundProgressView::updateShown(const QRegion& changed)
{
    if (m_drawnByParent && parentWidget())
        parentWidget()->update(changed.translated(pos()));
    else
        update(changed);
}

void RoundProgressView::paintEvent(QPaintEvent*)
{
    if (m_drawnByParent)
        return;
    QPainter painter(this);
    drawRing(painter);
}

bool RoundProgressView::drawsAnything() const
{
    // A clear track and no arc yet (every ring as a reading's rings start growing) leave
    // nothing to draw.
    const bool arc = qRound(m_progress * 360 * 16) != 0 && m_tint.alpha() != 0;
    return (arc || m_track.alpha() != 0) && !ring().isEmpty();
}

void RoundProgressView::drawRing(QPainter& painter)
{
    if (!drawsAnything())
        return;
    const int span = qRound(m_progress * 360 * 16);
    const bool track = m_track.alpha() != 0;
    const bool arc = span != 0 && m_tint.alpha() != 0;
    const QRectF ring = this->ring();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (track) {
        painter.setPen(QPen(m_track, m_lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
    }
    if (arc)
        painter.drawImage(QPointF(0, 0), arcPicture(ring, span, painter.device()->devicePixelRatio()));
    painter.restore();
}

// The arc is kept as a picture of the view's size: the screen is drawn again around a ring that
// did not change (a sign shown over it, a text beside it), and stroking the smoothed band costs
// far more than copying it.
const QImage& RoundProgressView::arcPicture(const QRectF& ring, int span, qreal ratio)
{
    const bool resized = m_arc.isNull() || m_arc.devicePixelRatio() != ratio || m_arc.deviceIndependentSize() != QSizeF(size());
    if (resized || m_arcSpan != span || m_arcTint != m_tint || m_arcLineWidth != m_lineWidth || m_arcRing != ring) {
        // A growing ring draws a new arc every frame: into the same picture while its size holds.
        if (resized) {
            m_arc = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            m_arc.setDevicePixelRatio(ratio);
        }
        m_arc.fill(Qt::transparent);
        QPainter picture(&m_arc);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.setPen(QPen(m_tint, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
        picture.drawArc(ring, 90 * 16, -span);
        m_arcSpan = span;
        m_arcTint = m_tint;
        m_arcLineWidth = m_lineWidth;
        m_arcRing = ring;
    }
    return m_arc;
}
