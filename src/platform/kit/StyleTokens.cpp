#include "platform/kit/StyleTokens.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

StyleTokens* StyleTokens::instance()
{
    static StyleTokens* tokens = new StyleTokens;
    return tokens;
}

QColor StyleTokens::defaultTintColor()
{
    return QColor(0, 122, 255);
}

QColor StyleTokens::tintColor()
{
    const QColor& tint = instance()->m_tint;
    return tint.isValid() ? tint : defaultTintColor();
}

void StyleTokens::setTintColor(const QColor& color)
{
    StyleTokens* tokens = instance();
    if (tokens->m_tint == color)
        return;
    tokens->m_tint = color;
    emit tokens->tintChanged(tintColor());
}

QColor StyleTokens::destructiveColor()
{
    return QColor(255, 59, 48);
}

QColor StyleTokens::secondaryTextColor()
{
    return QColor(142, 142, 147);
}

QColor StyleTokens::sectionHeaderTextColor()
{
    return QColor(109, 109, 114);
}

QColor StyleTokens::groupedBackgroundColor()
{
    return QColor(239, 239, 244);
}

QColor StyleTokens::dimColor()
{
    return QColor(0, 0, 0, 100);
}

QColor StyleTokens::pressedOverlay()
{
    return QColor(0, 0, 0, 25);
}

QFont StyleTokens::font(Text text, QFont::Weight weight)
{
    return font(int(text), weight);
}

QFont StyleTokens::font(int pixels, QFont::Weight weight)
{
    QFont f = QApplication::font();
    f.setPixelSize(qMax(1, pixels));
    f.setWeight(weight);
    return f;
}

void StyleTokens::useFontsInPixels()
{
    QApplication::setFont(font(Text::Standard));
}

QColor StyleTokens::hairlineColor()
{
    return QColor(200, 199, 204);
}

int StyleTokens::hairlineWidth()
{
    return 1;
}

int StyleTokens::cornerRadius(Corner corner)
{
    return int(corner);
}

void StyleTokens::fillRounded(QPainter& painter, const QRectF& rect, const QColor& color, Corner corner)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const qreal radius = cornerRadius(corner);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

void StyleTokens::repaintOnTintChange(QWidget* widget)
{
    connect(instance(), &StyleTokens::tintChanged, widget, [widget] { widget->update(); });
}
