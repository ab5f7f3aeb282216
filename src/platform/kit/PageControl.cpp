#include "platform/kit/PageControl.h"

#include <QPainter>

#include <algorithm>

PageControl::PageControl(QWidget* parent) : QWidget(parent) {}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    setCurrentPage(m_current);
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = m_pages > 0 ? std::clamp(page, 0, m_pages - 1) : 0;
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor& color)
{
    m_dotColor = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color)
{
    m_currentDotColor = color;
    update();
}

bool PageControl::isUserInteractionEnabled() const
{
    return !testAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageControl::setUserInteractionEnabled(bool enabled)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void PageControl::paintEvent(QPaintEvent*)
{
    if (m_pages == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A view lower than a dot draws round dots of its height rather than clipped ones; the row
    // stays centred, also in a view narrower than the row.
    const qreal diameter = std::min<qreal>(dotDiameter, height());
    const qreal rowWidth = m_pages * diameter + (m_pages - 1) * dotSpacing;
    qreal x = (width() - rowWidth) / 2.0;
    const qreal y = (height() - diameter) / 2.0;
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentDotColor : m_dotColor);
        painter.drawEllipse(QRectF(x, y, diameter, diameter));
        x += diameter + dotSpacing;
    }
}
