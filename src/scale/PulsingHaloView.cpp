#include "scale/PulsingHaloView.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

PulsingHaloView::PulsingHaloView(const QPointF& centre, qreal radius, const QColor& color, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_color(color), m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = int(std::ceil(2 * radius));
    setGeometry(qRound(centre.x() - side / 2.0), qRound(centre.y() - side / 2.0), side, side);

    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(cycleMilliseconds);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_animation->start();
}

qreal PulsingHaloView::progress() const
{
    return m_animation->currentValue().toReal();
}

qreal PulsingHaloView::scaleAt(qreal progress)
{
    return std::clamp(progress, 0.0, 1.0);
}

qreal PulsingHaloView::opacityAt(qreal progress)
{
    constexpr qreal hold = 0.2;
    const qreal p = std::clamp(progress, 0.0, 1.0);
    if (p <= hold)
        return startOpacity;
    return startOpacity * (1.0 - (p - hold) / (1.0 - hold));
}

void PulsingHaloView::paintEvent(QPaintEvent*)
{
    const qreal p = progress();
    const qreal r = m_radius * scaleAt(p);
    if (r <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(opacityAt(p) * m_color.alphaF());
    painter.setBrush(QColor(m_color.red(), m_color.green(), m_color.blue()));
    painter.drawEllipse(QRectF(rect()).center(), r, r);
}
