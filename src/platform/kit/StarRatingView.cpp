#include "platform/kit/StarRatingView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

StarRatingView::StarRatingView(int numberOfStars, QWidget* parent) : QWidget(parent), m_count(qMax(1, numberOfStars))
{
    setObjectName(QStringLiteral("starRatingView"));
    resize(sizeHint());
}

void StarRatingView::setRating(qreal rating)
{
    m_rating = qBound<qreal>(0, std::round(rating * 2) / 2, m_count);
    update();
}

void StarRatingView::setStarSize(qreal size)
{
    m_starSize = size;
    update();
}

void StarRatingView::setSpacing(qreal spacing)
{
    m_spacing = spacing;
    update();
}

void StarRatingView::setStarImages(const QImage& full, const QImage& empty)
{
    m_full = full;
    m_empty = empty;
    update();
}

void StarRatingView::setTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

QRectF StarRatingView::starRect(int index) const
{
    return QRectF(index * (m_starSize + m_spacing), (height() - m_starSize) / 2, m_starSize, m_starSize);
}

QSize StarRatingView::sizeHint() const
{
    return QSize(qCeil(m_count * m_starSize + (m_count - 1) * m_spacing), qCeil(m_starSize));
}

void StarRatingView::rateAt(qreal x)
{
    int rating = 0;
    for (int i = 0; i < m_count; ++i)
        if (x >= starRect(i).left())
            rating = i + 1;
    if (qFuzzyCompare(qreal(rating) + 1, m_rating + 1))
        return;
    m_rating = rating;
    update();
}

void StarRatingView::mousePressEvent(QMouseEvent* event)
{
    m_ratingAtPress = m_rating;
    m_pressed = m_editable && event->button() == Qt::LeftButton;
    if (m_pressed)
        rateAt(event->position().x());
}

void StarRatingView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed)
        rateAt(event->position().x());
}

void StarRatingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    rateAt(event->position().x());
    if (!qFuzzyCompare(m_rating + 1, m_ratingAtPress + 1))
        emit ratingChanged(m_rating);
}

void StarRatingView::touchCancelled()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_rating = m_ratingAtPress;
    update();
}

void StarRatingView::drawStar(QPainter& p, const QRectF& r, qreal filled) const
{
    if (!m_full.isNull() && !m_empty.isNull()) {
        p.drawImage(r, m_empty);
        if (filled > 0) {
            p.save();
            p.setClipRect(QRectF(r.left(), r.top(), r.width() * filled, r.height()));
            p.drawImage(r, m_full);
            p.restore();
        }
        return;
    }
    QPainterPath star;
    const QPointF c = r.center();
    const qreal outer = r.width() / 2;
    const qreal inner = outer * 0.4;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? inner : outer;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.fillPath(star, QColor(221, 221, 221));
    if (filled > 0) {
        p.save();
        p.setClipRect(QRectF(r.left(), r.top(), r.width() * filled, r.height()));
        p.fillPath(star, m_tint);
        p.restore();
    }
}

void StarRatingView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_count; ++i)
        drawStar(p, starRect(i), qBound<qreal>(0, m_rating - i, 1));
}
