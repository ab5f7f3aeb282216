#include "platform/kit/AlertButton.h"

#include "platform/kit/StyleTokens.h"

#include <QPainter>

AlertButton::AlertButton(const QString& title, QWidget* parent) : QPushButton(title, parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(StyleTokens::font(StyleTokens::Text::Body));
    StyleTokens::repaintOnTintChange(this);
}

void AlertButton::setRole(Role role)
{
    m_role = role;
    setFont(StyleTokens::font(StyleTokens::Text::Body, role == Role::Preferred ? QFont::Bold : QFont::Normal));
    // Kept as properties for callers that ask a button what it is.
    setProperty("destructive", role == Role::Destructive);
    setProperty("preferred", role == Role::Preferred);
    update();
}

QColor AlertButton::titleColor() const
{
    return m_role == Role::Destructive ? StyleTokens::destructiveColor() : StyleTokens::tintColor();
}

void AlertButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown())
        painter.fillRect(rect(), StyleTokens::pressedOverlay());
    QColor color = titleColor();
    if (!isEnabled())
        color.setAlpha(90);
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}
