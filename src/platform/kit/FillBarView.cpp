#include "platform/kit/FillBarView.h"

#include <QPainter>

FillBarView::FillBarView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FillBarView::setFill(qreal width, const QColor& colour)
{
    m_width = qMax<qreal>(0, width);
    m_colour = colour;
    update();
}

void FillBarView::paintEvent(QPaintEvent*)
{
    if (m_width <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, m_width, height()), m_colour);
}
