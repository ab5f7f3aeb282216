#include "charts/ChartPagingStrip.h"

#include <QScroller>

#include <cmath>

ChartPagingStrip::ChartPagingStrip(QWidget* parent) : ScrollView(parent)
{
    setPagingEnabled(true);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDelaysContentTouches(true);
    setScrollDelegate(this);
}

void ChartPagingStrip::setContentWidth(double width)
{
    setContentSize(QSize(int(std::lround(width)), 0));
}

void ChartPagingStrip::setContentOffsetX(double x)
{
    // Giving a strip the offset it has reports nothing, so strips that follow each other stop.
    setContentOffset(QPointF(x, contentOffset().y()));
}

bool ChartPagingStrip::isSettling() const
{
    return scroller()->state() == QScroller::Scrolling;
}

void ChartPagingStrip::scrollViewDidScroll(ScrollView*)
{
    if (m_delegate)
        m_delegate->stripDidScroll(this);
}

void ChartPagingStrip::scrollViewWillEndDragging(ScrollView*, const QPointF& velocity, QPointF*)
{
    if (m_delegate)
        m_delegate->stripWillEndDragging(this, velocity.x() / 1000.0);
}

void ChartPagingStrip::scrollViewDidEndDecelerating(ScrollView*)
{
    if (m_delegate)
        m_delegate->stripDidEndDecelerating(this);
}
