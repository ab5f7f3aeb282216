#pragma once

#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QVariantAnimation>
#include <QWidget>

#include "platform/kit/DragScrollable.h"
#include "platform/kit/DelegatePointer.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/VelocityTracker.h"

#include <QColor>

class QScroller;
class QWheelEvent;
class ScrollIndicators;
class ScrollView;

// Told as the content moves, as a drag starts and ends, and when a flick has come to rest.
class ScrollViewDelegate : public KitDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewWillBeginDragging(ScrollView*) {}
    // The finger lifts: `velocity` is the content's, in points per second along the offset
    // (positive when the offset grows), and `targetContentOffset` where the content will come to
    // rest; changing it makes the content glide there instead.
    virtual void scrollViewWillEndDragging(ScrollView*, const QPointF& velocity, QPointF* targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView*, bool willDecelerate) {}
    virtual void scrollViewDidEndDecelerating(ScrollView*) {}
    // A tap on the view's own background (not on a control of the content).
    virtual void scrollViewTapped(ScrollView*) {}
};

// A view whose content, placed on contentView(), is larger than the view and is dragged with the
// finger (or mouse). A released drag keeps going and slows down (QScroller); beyond the edges the
// content follows the finger half way and springs back. contentOffset() is the content point at
// the view's top-left corner; it goes negative while the content is pulled down past its top.
// With paging on, a released drag glides to a whole page (the view's size): the next one when the
// drag covered enough of a page or was flicked, else back to the page it started on. Thin
// indicators show where the view is while the content moves and fade once it rests.
class ScrollView : public QWidget, public DragScrollable
{
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    QWidget* contentView() const { return m_content; }
    // The content point at the content view's top edge. A widget can be no taller than 16,777,215
    // pixels, so a taller content (a very long table) is shown through a content view that covers
    // only a stretch of it around the offset; views that place their own content there place it
    // this much higher. 0 for any content that fits.
    int contentViewTop() const { return m_contentViewTop; }
    QSize contentSize() const { return m_contentSize; }
    void setContentSize(const QSize& size);
    // Extra room around the content that the offset may rest in (a refreshing header sits there).
    QMargins contentInset() const { return m_inset; }
    void setContentInset(const QMargins& inset);

    QPointF contentOffset() const { return m_offset; }
    // Clamped to the scrollable range; animated moves report scrolling as they go.
    void setContentOffset(const QPointF& offset, bool animated = false);
    // The smallest move that brings the rectangle (in content points) into view.
    void scrollRectToVisible(const QRect& rect, bool animated = false);
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    // The share of a page a paged drag must cover to move on to the next one.
    static constexpr qreal pageTurnShare = 0.2;
    // A paged drag released at least this fast (points per second) turns the page however short.
    static constexpr qreal pageFlickVelocity = 500;
    // Where a paged drag along one axis comes to rest: from the offset it started at, the offset
    // now and the content's velocity when the finger lifted, in whole pages within [0, maximum].
    static qreal pageRestingOffset(qreal startOffset, qreal offset, qreal velocity, qreal page, qreal maximum);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Whether a press on the content reaches it only once it is clearly no drag: when the finger
    // lifts, or has stayed within a few points for contentTouchDelay. Off: the content gets
    // every press at once, and one that turns into a drag is cancelled.
    bool delaysContentTouches() const override { return m_delaysContentTouches; }
    void setDelaysContentTouches(bool delays) { m_delaysContentTouches = delays; }
    static constexpr int contentTouchDelay = 150;  // milliseconds
    // Lets a short content be pulled vertically all the same (needed for pull-to-refresh).
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }

    bool showsHorizontalScrollIndicator() const;
    void setShowsHorizontalScrollIndicator(bool shows);
    bool showsVerticalScrollIndicator() const;
    void setShowsVerticalScrollIndicator(bool shows);

    // The colour behind the content. An opaque one makes the content view opaque, so nothing
    // beneath it is painted as the content moves; invalid (the default) leaves the content
    // transparent over whatever the view's owner draws behind it.
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

    bool isDragging() const { return m_dragging; }
    // The content's velocity when the last drag ended (points per second, along the offset).
    QPointF releaseVelocity() const { return m_releaseVelocity; }
    // Gliding on after a released drag (not an animated setContentOffset).
    bool isDecelerating() const override;
    void stopDecelerating() override;
    QWidget* gestureWidget() override { return this; }

    // Not owned.
    void setScrollDelegate(ScrollViewDelegate* delegate) { m_scrollDelegate = delegate; }
    ScrollViewDelegate* scrollDelegate() const { return m_scrollDelegate; }

    // The header above the content that a pull down starts, and the footer below it that a pull
    // up starts; the view owns them.
    void setRefreshHeader(PullRefreshControl* header);
    PullRefreshControl* refreshHeader() const { return m_header; }
    void setLoadMoreFooter(PullRefreshControl* footer);
    PullRefreshControl* loadMoreFooter() const { return m_footer; }

    QScroller* scroller() const;

    // How far one notch of a mouse wheel moves the content.
    static constexpr int wheelNotchDistance = 40;
    // How far a wheel or trackpad event moves the content: its pixels when it has them, else its
    // turn in notches of `notch` points, fractions of a notch included.
    static QPointF wheelDistance(const QWheelEvent& event, qreal notch = wheelNotchDistance);

signals:
    // The content moved: for views inside the content that build what comes into view.
    void contentOffsetChanged();

protected:
    // Hooks for views that build their content as it comes into view.
    virtual void contentOffsetDidChange() {}
    // Whether a drag along the axis that started at the point (in this view) belongs to this view.
    virtual bool canBeginDrag(Axis axis, const QPoint& point) const;
    // Horizontal drags this view takes for itself rather than scrolling (a row swipe).
    // Times are the input events' milliseconds.
    void customDragBegan(const QPoint&, qint64 /*time*/) override {}
    void customDragMoved(const QPoint&, qint64 /*time*/) override {}
    void customDragEnded(const QPoint&, qint64 /*time*/) override {}
    bool takesCustomDrag(Axis, const QPoint&) const override { return false; }
    // A press that may turn into a tap or a long press; the position is in this view.
    void pressBegan(const QPoint&) override {}
    void pressEnded() override {}
    // True when the press in progress already acted (a long press): its release must not tap.
    bool pressConsumed() const override { return false; }

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class PullRefreshControl;

    bool beginDrag(Axis axis, const QPoint& pressPoint, qint64 pressTime) override;
    void dragMoved(const QPoint& point, qint64 time) override;
    void dragEnded(const QPoint& point, qint64 time) override;
    void applyOffset(const QPointF& offset);
    void placeContent();
    void placePullControls();
    void fillBackground();
    void scrollerStateChanged(int state);
    void settleOnPage();
    void settleIntoRange();
    // Brings content resting outside its range back in, as a bounce does.
    void springBack(const QPointF& target);
    void stopSpringBack();
    QPointF clamped(const QPointF& offset) const;

    QWidget* m_content;
    QSize m_contentSize;
    QMargins m_inset;
    QPointF m_offset;
    int m_contentViewTop = 0;
    bool m_paging = false;
    ScrollIndicators* m_indicators = nullptr;
    QColor m_background;
    VelocityTracker m_fingerVelocity;
    QPointF m_releaseVelocity;
    QPointF m_pressOffset;
    QPoint m_pressPoint;
    bool m_animatingOffset = false;  // a setContentOffset move, not a flick
    bool m_scrollEnabled = true;
    bool m_delaysContentTouches = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_dragging = false;
    bool m_customDrag = false;
    Axis m_dragAxis = Axis::Vertical;
    DelegatePointer<ScrollViewDelegate> m_scrollDelegate;
    QPointer<PullRefreshControl> m_header;
    QPointer<PullRefreshControl> m_footer;
    QPointer<QVariantAnimation> m_springBack;
};
