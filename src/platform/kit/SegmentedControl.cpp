#include "platform/kit/SegmentedControl.h"

#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationBarAppearance.h"
#include "platform/kit/StyleTokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SegmentedControl::SegmentedControl(const QStringList& items, QWidget* parent) : QWidget(parent), m_titles(items)
{
    setObjectName(QStringLiteral("segmentedControl"));
    setFont(StyleTokens::font(StyleTokens::Text::Footnote));
    StyleTokens::repaintOnTintChange(this);
    resize(sizeHint());
}

void SegmentedControl::setTitleForSegment(const QString& title, int index)
{
    if (index < 0 || index >= m_titles.size())
        return;
    m_titles[index] = title;
    update();
}

void SegmentedControl::insertSegment(const QString& title, int index)
{
    index = qBound(0, index, int(m_titles.size()));
    m_titles.insert(index, title);
    if (m_selected >= index)
        ++m_selected;
    update();
}

void SegmentedControl::removeAllSegments()
{
    m_titles.clear();
    m_selected = -1;
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    m_selected = (index >= 0 && index < m_titles.size()) ? index : -1;
    update();
}

void SegmentedControl::setTintColor(const QColor& color)
{
    m_tint = color;
    m_tintSet = true;
    update();
}

bool SegmentedControl::isOnNavigationBar() const
{
    return qobject_cast<NavigationBar*>(parentWidget()) != nullptr;
}

QColor SegmentedControl::tintColor() const
{
    if (m_tintSet)
        return m_tint;
    return isOnNavigationBar() ? NavigationBarAppearance::titleColor() : StyleTokens::tintColor();
}

void SegmentedControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        update();
    QWidget::changeEvent(event);
}

void SegmentedControl::setEnabledForSegment(bool enabled, int index)
{
    m_disabled.removeAll(index);
    if (!enabled)
        m_disabled.append(index);
    update();
}

QRect SegmentedControl::segmentRect(int index) const
{
    const int count = numberOfSegments();
    if (index < 0 || index >= count)
        return QRect();
    // Integer edges so that neighbours share a border without gaps.
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, height());
}

int SegmentedControl::segmentAt(const QPoint& point) const
{
    if (!rect().contains(point))
        return -1;
    for (int i = 0; i < numberOfSegments(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return -1;
}

QSize SegmentedControl::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& title : m_titles)
        widest = qMax(widest, metrics.horizontalAdvance(title));
    return QSize(qMax(1, int(m_titles.size())) * (widest + 24), 29);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    const qreal radius = StyleTokens::cornerRadius(StyleTokens::Corner::Control);
    shape.addRoundedRect(outline, radius, radius);
    p.setClipPath(shape);
    const QColor tint = tintColor();
    const QColor chosenText = !m_tintSet && isOnNavigationBar() ? NavigationBarAppearance::backgroundColor()
                                                                : QColor(Qt::white);
    for (int i = 0; i < numberOfSegments(); ++i) {
        const QRect r = segmentRect(i);
        const bool selected = i == m_selected;
        QColor fill = selected ? tint : Qt::transparent;
        if (!selected && i == m_pressed)
            fill = QColor(tint.red(), tint.green(), tint.blue(), 40);
        p.fillRect(r, fill);
        QColor text = selected ? chosenText : tint;
        if (!isSegmentEnabled(i) || !isEnabled())
            text.setAlpha(90);
        p.setPen(text);
        p.drawText(r, Qt::AlignCenter, m_titles.at(i));
        if (i > 0) {
            p.setPen(QPen(tint, StyleTokens::hairlineWidth()));
            p.drawLine(QPointF(r.left() + 0.5, 0), QPointF(r.left() + 0.5, height()));
        }
    }
    p.setClipping(false);
    p.setPen(QPen(tint, StyleTokens::hairlineWidth()));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    m_pressed = segmentAt(event->position().toPoint());
    update();
}

void SegmentedControl::touchCancelled()
{
    m_pressed = -1;
    update();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    const int released = segmentAt(event->position().toPoint());
    if (pressed < 0 || released != pressed || !isSegmentEnabled(released) || released == m_selected)
        return;
    m_selected = released;
    emit valueChanged(released);
}
