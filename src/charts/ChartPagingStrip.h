#pragma once

#include "platform/kit/ScrollView.h"

class ChartPagingStrip;

// Told as a chart strip moves, when the finger lifts (with the drag's horizontal velocity) and
// when the strip has come to rest on a page.
class ChartPagingStripDelegate
{
public:
    virtual ~ChartPagingStripDelegate() = default;
    virtual void stripDidScroll(ChartPagingStrip*) {}
    // Velocity in points per millisecond; positive when the content moves towards newer data
    // (the finger went left).
    virtual void stripWillEndDragging(ChartPagingStrip*, double velocityX) {}
    virtual void stripDidEndDecelerating(ChartPagingStrip*) {}
};

// The horizontal paging strip of a chart panel: a paging scroll view whose pages are the strip's
// width. A released drag settles on a whole page, the next one when the drag was fast or long
// enough; the strip reports the velocity the finger had when it lifted and the offset it rests
// at, which the chart's paging decides by. A press on a point of a page reaches it only once it
// is clearly no swipe, so a swipe that starts on a point pages.
class ChartPagingStrip : public ScrollView, private ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit ChartPagingStrip(QWidget* parent = nullptr);

    double contentWidth() const { return contentSize().width(); }
    void setContentWidth(double width);
    double contentOffsetX() const { return contentOffset().x(); }
    // Clamped to the content; a change is reported as a scroll. Not animated.
    void setContentOffsetX(double x);

    // Not owned; none means nobody is told anything.
    void setDelegate(ChartPagingStripDelegate* delegate) { m_delegate = delegate; }
    ChartPagingStripDelegate* delegate() const { return m_delegate; }

    bool isSettling() const;

private:
    void scrollViewDidScroll(ScrollView*) override;
    void scrollViewWillEndDragging(ScrollView*, const QPointF& velocity, QPointF*) override;
    void scrollViewDidEndDecelerating(ScrollView*) override;

    ChartPagingStripDelegate* m_delegate = nullptr;
};
