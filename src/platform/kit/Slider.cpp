#include "platform/kit/Slider.h"

#include "platform/kit/StyleTokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qreal kTrackHeight = 2;
constexpr qreal kThumbDiameter = 28;
// A finger is wider than the drawn thumb.
constexpr qreal kTouchSlop = 8;
} // namespace

Slider::Slider(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("slider"));
    StyleTokens::repaintOnTintChange(this);
    resize(sizeHint());
}

void Slider::setRange(float minimum, float maximum)
{
    m_min = qMin(minimum, maximum);
    m_max = qMax(minimum, maximum);
    m_value = qBound(m_min, m_value, m_max);
    update();
}

void Slider::setValue(float value)
{
    m_value = qBound(m_min, value, m_max);
    update();
}

QColor Slider::minimumTrackTintColor() const
{
    return m_minTint.isValid() ? m_minTint : StyleTokens::tintColor();
}

void Slider::setMinimumTrackTintColor(const QColor& color)
{
    m_minTint = color;
    update();
}

void Slider::setMaximumTrackTintColor(const QColor& color)
{
    m_maxTint = color;
    update();
}

void Slider::setThumbImage(const QImage& image)
{
    m_thumbImage = image;
    update();
}

QSizeF Slider::thumbSize() const
{
    if (!m_thumbImage.isNull())
        return QSizeF(m_thumbImage.size()) / m_thumbImage.devicePixelRatio();
    return QSizeF(kThumbDiameter, kThumbDiameter);
}

qreal Slider::centreForValue(float value) const
{
    const qreal half = thumbSize().width() / 2;
    const qreal span = width() - 2 * half;
    const qreal share = m_max > m_min ? (qBound(m_min, value, m_max) - m_min) / (m_max - m_min) : 0;
    return half + span * share;
}

float Slider::valueForCentre(qreal x) const
{
    const qreal half = thumbSize().width() / 2;
    const qreal span = width() - 2 * half;
    if (span <= 0)
        return m_min;
    const qreal share = qBound<qreal>(0, (x - half) / span, 1);
    return float(m_min + share * (m_max - m_min));
}

QRectF Slider::thumbRect() const
{
    const QSizeF size = thumbSize();
    return QRectF(centreForValue(m_value) - size.width() / 2, (height() - size.height()) / 2, size.width(),
                  size.height());
}

bool Slider::moveTo(qreal x)
{
    const float value = valueForCentre(x);
    if (qFuzzyCompare(value + 1.0f, m_value + 1.0f))
        return false;
    m_value = value;
    update();
    return true;
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    const QRectF grab = thumbRect().adjusted(-kTouchSlop, -kTouchSlop, kTouchSlop, kTouchSlop);
    m_tracking = isEnabled() && grab.contains(point);
    m_changedWhileTracking = false;
    m_grabOffset = point.x() - thumbRect().center().x();
    m_valueAtPress = m_value;
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    if (moveTo(event->position().x() - m_grabOffset)) {
        m_changedWhileTracking = true;
        if (m_continuous)
            emit valueChanged(m_value);
    }
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (moveTo(event->position().x() - m_grabOffset)) {
        m_changedWhileTracking = true;
        if (m_continuous)
            emit valueChanged(m_value);
    }
    if (m_changedWhileTracking && !m_continuous)
        emit valueChanged(m_value);
    emit editingFinished(m_value);
}

void Slider::touchCancelled()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    const bool reported = m_changedWhileTracking && m_continuous;
    m_changedWhileTracking = false;
    if (m_value == m_valueAtPress)
        return;
    m_value = m_valueAtPress;
    update();
    if (reported)
        emit valueChanged(m_value);
}

void Slider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF thumb = thumbRect();
    const qreal y = height() / 2.0 - kTrackHeight / 2;
    const qreal half = thumb.width() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(m_maxTint);
    p.drawRoundedRect(QRectF(half, y, width() - 2 * half, kTrackHeight), 1, 1);
    p.setBrush(minimumTrackTintColor());
    p.drawRoundedRect(QRectF(half, y, thumb.center().x() - half, kTrackHeight), 1, 1);
    if (!m_thumbImage.isNull()) {
        p.drawImage(thumb, m_thumbImage);
        return;
    }
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(thumb.adjusted(0.5, 0.5, -0.5, -0.5));
}
