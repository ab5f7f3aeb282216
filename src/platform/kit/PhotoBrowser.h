#pragma once

#include "platform/kit/VelocityTracker.h"
#include "platform/kit/DelegatePointer.h"
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>

class ImageView;
class ScrollView;
class PhotoBrowser;
class QLabel;
class Button;
class QTimer;
class QVariantAnimation;

// Gives the photo browser its pictures (per page a picture shown at once and the address of the
// large one that replaces it) and hears when it has closed.
class PhotoBrowserDelegate : public KitDelegate
{
public:
    virtual ~PhotoBrowserDelegate() = default;
    virtual QImage placeholderImageForIndex(PhotoBrowser*, int) { return QImage(); }
    virtual QUrl highQualityImageURLForIndex(PhotoBrowser*, int) { return QUrl(); }
    // The browser has shrunk back into its source and is about to be deleted.
    virtual void photoBrowserDidClose(PhotoBrowser*) {}
};

// Pictures shown one per page over the whole window, on black, paged by a sideways drag. It opens
// from (and closes back into) a rectangle of a source view. A page counter "n/total" shows when
// there is more than one picture; "保存" saves the shown picture into the album folder under the
// app's home and then says "保存成功" or "保存失败". A tap on the picture closes the browser; a
// double tap zooms in around the tapped point (or back out), as do a pinch and ctrl with the
// wheel, and a zoomed picture pans under the finger. Dragged down, the picture follows the finger
// while the black behind it fades; let go far or fast enough it closes, else it springs back.
class PhotoBrowser : public QWidget
{
    Q_OBJECT
public:
    PhotoBrowser(QWidget* sourceView, int imageCount, const QRect& sourceRect, int currentIndex);

    // Not owned; asked as the pages are built.
    void setDelegate(PhotoBrowserDelegate* delegate) { m_delegate = delegate; }
    // Lays the browser over the key window and grows it from the source rectangle.
    void show();
    void close();

    int imageCount() const { return m_count; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QImage imageAt(int index) const;

    QLabel* indexLabel() const { return m_indexLabel; }
    Button* saveButton() const { return m_saveButton; }
    ScrollView* pages() const { return m_pages; }
    ImageView* pageView(int index) const { return m_pageViews.value(index); }

    // Saves the shown picture; the saved file's path, or empty when it failed.
    QString saveCurrentImage();
    // Where saved pictures go.
    static QString albumPath();

    // The shown picture's zoom, 1 when it fits the screen.
    qreal zoomScale() const { return m_zoom; }
    // Zooms the shown picture keeping the point (in the browser) where it is.
    void setZoomScale(qreal scale, const QPointF& around);
    static constexpr qreal maximumZoomScale = 3;
    static constexpr qreal doubleTapZoomScale = 2;
    // A second tap within this long of the first is a double tap; a single tap acts only then.
    static constexpr int doubleTapMilliseconds = 250;
    // Where the shown picture is drawn now, in the browser.
    QRect pictureRect() const;
    // How opaque the black behind the pictures is (a drag down fades it).
    qreal backdropOpacity() const { return m_backdrop; }
    // A drag down let go further than this (points) or faster (points per second) closes.
    static constexpr int dismissDistance = 100;
    static constexpr int dismissSpeed = 800;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PhotoPagesView;
    bool takesDrag(bool vertical) const;
    void dragBegan(const QPoint& point, qint64 time);
    void dragMoved(const QPoint& point, qint64 time);
    void dragEnded(const QPoint& point, qint64 time);
    void tapped(const QPoint& at);
    void animateZoom(qreal scale, const QPointF& around);
    bool zoomGesture(QEvent* event);
    void placePicture();
    void setPictureGeometry(int index, const QRect& inPage);
    void setDismissShift(const QPointF& shift);
    void buildPages();
    void loadPage(int index);
    void pageChanged();
    QRect sourceRectInWindow() const;

    QPointer<QWidget> m_sourceView;
    QRect m_sourceRect;
    int m_count;
    int m_current;
    DelegatePointer<PhotoBrowserDelegate> m_delegate;
    ScrollView* m_pages;
    QList<QWidget*> m_pageFrames;  // one per page, clipping its zoomed picture
    QList<ImageView*> m_pageViews;
    QList<bool> m_loaded;
    QLabel* m_indexLabel;
    Button* m_saveButton;
    QPoint m_pressAt;
    bool m_closing = false;

    // The shown page's picture: its zoom, where its zoomed frame's corner is in the page, and how
    // far a drag down has moved it.
    qreal m_zoom = 1;
    QPointF m_zoomCorner;
    QPointF m_dismissShift;
    qreal m_backdrop = 1;
    QVariantAnimation* m_zoomAnimation = nullptr;
    QVariantAnimation* m_springBack = nullptr;
    enum class Drag { None, Pan, Dismiss };
    Drag m_drag = Drag::None;
    QPoint m_dragLast;
    QPoint m_dragStart;
    VelocityTracker m_dragVelocity;
    QTimer* m_singleTap = nullptr;
    QPoint m_firstTapAt;
};
