#include "platform/kit/Switch.h"

#include <QPainter>

Switch::Switch(QWidget* parent) : QAbstractButton(parent)
{
    resize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        setOn(!m_on);
        emit valueChanged(m_on);
    });
}

void Switch::setOn(bool on)
{
    m_on = on;
    update();
}

void Switch::setOnTintColor(const QColor& color)
{
    m_onTint = color;
    update();
}

void Switch::setKnobImage(const QImage& image, bool forOn)
{
    (forOn ? m_onKnob : m_offKnob) = image;
    update();
}

QRectF Switch::knobRect() const
{
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal knob = track.height() - 2;
    return QRectF(m_on ? track.right() - knob - 1 : track.left() + 1, track.top() + 1, knob, knob);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    p.setPen(m_on ? Qt::NoPen : QPen(QColor(229, 229, 229), 1.5));
    p.setBrush(m_on ? m_onTint : QColor(255, 255, 255));
    p.drawRoundedRect(track, radius, radius);
    const QRectF knob = knobRect();
    const QImage& picture = m_on ? m_onKnob : m_offKnob;
    if (!picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(knob, picture);
        return;
    }
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}
