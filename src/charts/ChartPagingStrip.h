#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class ChartPagingStrip;
class QVariantAnimation;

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

// The horizontal paging strip of a chart panel: its content (the pages) lies in contentView(),
// a drag moves it, and a released drag settles on a whole page of the strip's width, the next one
// when the drag was fast or long enough. It reports the velocity the finger had when it lifted
// and the offset it rests at, which paging decides by.
class ChartPagingStrip : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPagingStrip(QWidget* parent = nullptr);

    QWidget* contentView() const { return m_content; }
    double contentWidth() const { return m_contentWidth; }
    void setContentWidth(double width);
    double contentOffsetX() const { return m_offsetX; }
    // Clamped to the content; a change is reported as a scroll. Not animated.
    void setContentOffsetX(double x);

    // Not owned; none means nobody is told anything.
    void setDelegate(ChartPagingStripDelegate* delegate) { m_delegate = delegate; }
    ChartPagingStripDelegate* delegate() const { return m_delegate; }

    bool isSettling() const;
    // The page a release settles on, from where the drag started, where it is and how fast the
    // finger went (points per millisecond).
    static double settleOffset(double startOffset, double offset, double velocity, double page, double maxOffset);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double maxOffset() const;
    void place();
    void settleTo(double x);

    QWidget* m_content;
    double m_contentWidth = 0;
    double m_offsetX = 0;
    ChartPagingStripDelegate* m_delegate = nullptr;
    QPointer<QVariantAnimation> m_settle;
    bool m_dragging = false;
    double m_pressX = 0;
    double m_pressOffset = 0;
    // The last two finger positions with their times, for the release velocity.
    double m_lastX = 0;
    double m_prevX = 0;
    qint64 m_lastT = 0;
    qint64 m_prevT = 0;
    QElapsedTimer m_clock;
};
