#pragma once

#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QWidget>

class PageScrollView;
class QVariantAnimation;

// Told as the content moves and when a paged scroll has come to rest.
class PageScrollViewDelegate
{
public:
    virtual ~PageScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(PageScrollView*) {}
    virtual void scrollViewDidEndDecelerating(PageScrollView*) {}
};

// A horizontally dragged scroll view whose content lies in contentView(). With paging on, a
// released drag settles on a whole page (the view's width): the next one when the drag went far
// enough, else the page it started on.
class PageScrollView : public QWidget
{
    Q_OBJECT
public:
    explicit PageScrollView(QWidget* parent = nullptr);

    QWidget* contentView() const { return m_content; }
    QSize contentSize() const { return m_contentSize; }
    void setContentSize(const QSize& size);
    QPointF contentOffset() const { return m_offset; }
    // An animated change ends like a released drag: the delegate hears that it came to rest.
    void setContentOffset(const QPointF& offset, bool animated = false);

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool showsHorizontalScrollIndicator() const { return m_showsIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsIndicator = shows; }

    // Not owned.
    void setDelegate(PageScrollViewDelegate* delegate) { m_delegate = delegate; }
    bool isDecelerating() const;

    // The share of a page a drag must cover to move on to the next one.
    static constexpr qreal pageTurnShare = 0.2;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal maxOffsetX() const;
    void applyOffset(qreal x);
    void settle();
    void layoutContent();

    QWidget* m_content;
    QSize m_contentSize;
    QPointF m_offset;
    bool m_paging = false;
    bool m_showsIndicator = true;
    PageScrollViewDelegate* m_delegate = nullptr;
    QPointer<QVariantAnimation> m_animation;
    bool m_dragging = false;
    qreal m_pressX = 0;
    qreal m_pressOffsetX = 0;
};
