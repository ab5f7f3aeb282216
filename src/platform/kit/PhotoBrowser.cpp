#include "platform/kit/PhotoBrowser.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/Button.h"
#include "platform/kit/ContentModeLayout.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/TextHint.h"
#include "platform/kit/TopLayer.h"
#include "platform/kit/Transition.h"

#include <QDateTime>
#include <QDir>
#include <QGestureEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int kTapSlop = 10;
// Two taps further apart than this are two single taps.
constexpr int kDoubleTapSlop = 40;
constexpr int kZoomAnimationMs = 200;
constexpr int kSpringBackMs = 200;
// Each notch of the wheel with ctrl held zooms by this factor.
constexpr qreal kWheelZoomStep = 1.25;

class PagesDelegate : public ScrollViewDelegate
{
public:
    explicit PagesDelegate(std::function<void()> onRest) : m_onRest(std::move(onRest)) {}
    void scrollViewDidEndDecelerating(ScrollView*) override { m_onRest(); }

private:
    std::function<void()> m_onRest;
};
} // namespace

// The pages take the drags a zoomed picture pans with and the drag down that closes the browser.
class PhotoPagesView : public ScrollView
{
public:
    PhotoPagesView(PhotoBrowser* browser) : ScrollView(browser), m_browser(browser) {}

protected:
    bool takesCustomDrag(Axis axis, const QPoint&) const override
    {
        return m_browser->takesDrag(axis == Axis::Vertical);
    }
    void customDragBegan(const QPoint& point, qint64 time) override { m_browser->dragBegan(point, time); }
    void customDragMoved(const QPoint& point, qint64 time) override { m_browser->dragMoved(point, time); }
    void customDragEnded(const QPoint& point, qint64 time) override { m_browser->dragEnded(point, time); }

private:
    PhotoBrowser* m_browser;
};

PhotoBrowser::PhotoBrowser(QWidget* sourceView, int imageCount, const QRect& sourceRect, int currentIndex)
    : m_sourceView(sourceView), m_sourceRect(sourceRect), m_count(qMax(0, imageCount)),
      m_current(qBound(0, currentIndex, qMax(0, imageCount - 1))), m_pages(new PhotoPagesView(this)),
      m_indexLabel(new Label(this)), m_saveButton(new Button(this))
{
    setObjectName(QStringLiteral("photoBrowser"));
    m_pages->setPagingEnabled(true);
    m_pages->installEventFilter(this);
    m_pages->contentView()->installEventFilter(this);
    m_pages->grabGesture(Qt::PinchGesture);
    m_singleTap = new QTimer(this);
    m_singleTap->setSingleShot(true);
    m_singleTap->setInterval(doubleTapMilliseconds);
    connect(m_singleTap, &QTimer::timeout, this, [this] { close(); });
    m_pages->setShowsHorizontalScrollIndicator(false);
    auto* delegate = new PagesDelegate([this] { pageChanged(); });
    m_pages->setScrollDelegate(delegate);
    connect(this, &QObject::destroyed, [delegate] { delete delegate; });
    m_indexLabel->setObjectName(QStringLiteral("photoBrowserIndex"));
    m_indexLabel->setAlignment(Qt::AlignCenter);
    m_indexLabel->setFont(StyleTokens::font(StyleTokens::Text::Standard));
    QPalette onBlack = m_indexLabel->palette();
    onBlack.setColor(QPalette::WindowText, Qt::white);
    m_indexLabel->setPalette(onBlack);
    m_indexLabel->setVisible(m_count > 1);
    m_saveButton->setObjectName(QStringLiteral("photoBrowserSave"));
    m_saveButton->setTitle(QStringLiteral("保存"));
    m_saveButton->setTitleFont(StyleTokens::font(StyleTokens::Text::Standard));
    m_saveButton->setTitleColor(Qt::white);
    m_saveButton->setBackgroundColor(QColor(0, 0, 0, 120));
    m_saveButton->setBorderWidth(StyleTokens::hairlineWidth());
    m_saveButton->setBorderColor(QColor(255, 255, 255, 160));
    m_saveButton->setCornerRadius(StyleTokens::cornerRadius(StyleTokens::Corner::Control));
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] {
        TextHint::show(saveCurrentImage().isEmpty() ? QStringLiteral("保存失败") : QStringLiteral("保存成功"));
    });
    buildPages();
}

void PhotoBrowser::buildPages()
{
    for (int i = 0; i < m_count; ++i) {
        auto* frame = new QWidget(m_pages->contentView());
        frame->setObjectName(QStringLiteral("photoBrowserFrame%1").arg(i));
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pageFrames.append(frame);
        // Zoomed, the picture is a content larger than its page, moved under the finger.
        auto* zoomed = new QWidget(frame);
        zoomed->setObjectName(QStringLiteral("photoBrowserZoom%1").arg(i));
        zoomed->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* view = new ImageView(zoomed);
        view->setObjectName(QStringLiteral("photoBrowserPage%1").arg(i));
        view->setContentMode(ImageView::ContentMode::AspectFit);
        m_pageViews.append(view);
        m_loaded.append(false);
    }
}

QString PhotoBrowser::albumPath()
{
    return AppHome::filePath(QStringLiteral("Album"));
}

void PhotoBrowser::loadPage(int index)
{
    if (index < 0 || index >= m_count || m_loaded.at(index))
        return;
    m_loaded[index] = true;
    ImageView* view = m_pageViews.at(index);
    const QImage placeholder = m_delegate ? m_delegate->placeholderImageForIndex(this, index) : QImage();
    const QUrl url = m_delegate ? m_delegate->highQualityImageURLForIndex(this, index) : QUrl();
    if (url.isValid() && !url.isEmpty())
        // The large picture may be shaped otherwise than its placeholder: a zoomed one is kept
        // from showing a gap.
        view->setImageWithURL(url, placeholder, ImageDownloader::None, [this, index](const QImage&, const QString&) {
            if (index == m_current)
                placePicture();
        });
    else
        view->setImage(placeholder);
}

QImage PhotoBrowser::imageAt(int index) const
{
    ImageView* view = m_pageViews.value(index);
    return view ? view->image() : QImage();
}

void PhotoBrowser::setCurrentIndex(int index)
{
    if (m_count == 0)
        return;
    m_current = qBound(0, index, m_count - 1);
    m_pages->setContentOffset(QPointF(m_current * width(), 0));
    pageChanged();
}

void PhotoBrowser::pageChanged()
{
    const int before = m_current;
    if (width() > 0)
        m_current = qBound(0, qRound(m_pages->contentOffset().x() / width()), qMax(0, m_count - 1));
    if (m_current != before) {
        // The page left behind goes back to fitting the screen.
        m_zoom = 1;
        m_dismissShift = QPointF();
        for (int i = 0; i < m_pageViews.size(); ++i)
            setPictureGeometry(i, m_pageFrames.at(i)->rect());
    }
    m_indexLabel->setText(QStringLiteral("%1/%2").arg(m_current + 1).arg(m_count));
    // The pages beside the shown one are loaded too, so a drag never uncovers an empty page.
    loadPage(m_current);
    loadPage(m_current - 1);
    loadPage(m_current + 1);
}

QString PhotoBrowser::saveCurrentImage()
{
    const QImage image = imageAt(m_current);
    if (image.isNull())
        return QString();
    const QString folder = albumPath();
    if (!QDir().mkpath(folder))
        return QString();
    const QString stem = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".png"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(stem).arg(n));
    return image.save(path, "PNG") ? path : QString();
}

QRect PhotoBrowser::sourceRectInWindow() const
{
    if (!m_sourceView || !parentWidget())
        return QRect(rect().center(), QSize(1, 1));
    return QRect(m_sourceView->mapTo(parentWidget(), m_sourceRect.topLeft()), m_sourceRect.size());
}

void PhotoBrowser::show()
{
    TopLayer::place(this);
    const QRect full = geometry();
    QWidget::show();
    raise();
    setCurrentIndex(m_current);
    setGeometry(sourceRectInWindow());
    Transition::animate(this, "geometry", full, Transition::shortDuration);
}

void PhotoBrowser::close()
{
    if (m_closing)
        return;
    m_closing = true;
    QPointer<PhotoBrowser> self(this);
    Transition::animate(this, "geometry", sourceRectInWindow(), Transition::shortDuration, [self] {
        if (!self)
            return;
        self->hide();
        if (self->m_delegate)
            self->m_delegate->photoBrowserDidClose(self);
        if (self)
            self->deleteLater();
    });
}

void PhotoBrowser::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_pages->setGeometry(rect());
    m_pages->setContentSize(QSize(w * m_count, h));
    for (int i = 0; i < m_pageFrames.size(); ++i) {
        m_pageFrames.at(i)->setGeometry(i * w, 0, w, h);
        setPictureGeometry(i, QRect(0, 0, w, h));
    }
    m_zoom = 1;
    m_zoomCorner = QPointF();
    placePicture();
    m_pages->setContentOffset(QPointF(m_current * w, 0));
    m_indexLabel->setGeometry(0, 30, w, 24);
    m_saveButton->setGeometry(w - 70, h - 50, 56, 30);
}

void PhotoBrowser::paintEvent(QPaintEvent*)
{
    QColor black(Qt::black);
    black.setAlphaF(float(m_backdrop));
    QPainter(this).fillRect(rect(), black);
}

// Zoom.

void PhotoBrowser::setZoomScale(qreal scale, const QPointF& around)
{
    if (m_count == 0)
        return;
    const qreal zoom = std::clamp(scale, qreal(1), maximumZoomScale);
    // The picture's point under `around` stays there.
    const QPointF anchor = around - m_dismissShift;
    m_zoomCorner = anchor - (anchor - m_zoomCorner) * (zoom / m_zoom);
    m_zoom = zoom;
    placePicture();
}

// Puts the shown picture's view at its zoom, kept from leaving a gap at an edge: a picture wider
// (or taller) than the screen covers it across, a narrower one stays centred.
void PhotoBrowser::placePicture()
{
    ImageView* view = m_pageViews.value(m_current);
    if (!view)
        return;
    const QSizeF page = size();
    const QSizeF zoomed = page * m_zoom;
    const QImage image = view->image();
    const QRectF drawn = image.isNull() ? QRectF(QPointF(), zoomed)
                                        : ContentModeLayout::rectFor(ImageView::ContentMode::AspectFit,
                                                                     image.deviceIndependentSize(),
                                                                     QRectF(QPointF(), zoomed));
    const auto keep = [](qreal corner, qreal drawnFrom, qreal drawnTo, qreal room) {
        if (drawnTo - drawnFrom <= room)
            return (room - (drawnTo - drawnFrom)) / 2 - drawnFrom;
        return std::clamp(corner, room - drawnTo, -drawnFrom);
    };
    m_zoomCorner.setX(keep(m_zoomCorner.x(), drawn.left(), drawn.right(), page.width()));
    m_zoomCorner.setY(keep(m_zoomCorner.y(), drawn.top(), drawn.bottom(), page.height()));
    if (m_zoom == 1)
        m_zoomCorner = QPointF();
    setPictureGeometry(m_current, QRectF(m_zoomCorner + m_dismissShift, zoomed).toRect());
}

void PhotoBrowser::setPictureGeometry(int index, const QRect& inPage)
{
    ImageView* view = m_pageViews.at(index);
    view->parentWidget()->setGeometry(inPage);
    view->setGeometry(QRect(QPoint(), inPage.size()));
}

QRect PhotoBrowser::pictureRect() const
{
    ImageView* view = m_pageViews.value(m_current);
    if (!view)
        return QRect();
    const QImage image = view->image();
    const QRectF frame(view->mapTo(this, QPoint()), view->size());
    if (image.isNull())
        return frame.toRect();
    return ContentModeLayout::rectFor(ImageView::ContentMode::AspectFit, image.deviceIndependentSize(), frame)
        .toRect();
}

void PhotoBrowser::animateZoom(qreal scale, const QPointF& around)
{
    if (!m_zoomAnimation) {
        m_zoomAnimation = new QVariantAnimation(this);
        m_zoomAnimation->setDuration(kZoomAnimationMs);
        m_zoomAnimation->setEasingCurve(QEasingCurve::OutCubic);
    }
    m_zoomAnimation->stop();
    m_zoomAnimation->disconnect(this);
    m_zoomAnimation->setStartValue(m_zoom);
    m_zoomAnimation->setEndValue(scale);
    connect(m_zoomAnimation, &QVariantAnimation::valueChanged, this,
            [this, around](const QVariant& zoom) { setZoomScale(zoom.toReal(), around); });
    m_zoomAnimation->start();
}

// A pinch on a trackpad or a touch screen, and the wheel with ctrl held; true when it was one.
bool PhotoBrowser::zoomGesture(QEvent* event)
{
    switch (event->type()) {
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture)
            return false;
        setZoomScale(m_zoom * (1 + gesture->value()), mapFromGlobal(gesture->globalPosition()));
        return true;
    }
    case QEvent::Gesture: {
        auto* gestures = static_cast<QGestureEvent*>(event);
        auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture));
        if (!pinch)
            return false;
        if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
            setZoomScale(m_zoom * pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
        gestures->accept(pinch);
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // Turns of the wheel, not a trackpad's pixels, so both zoom alike.
        const qreal notches = wheel->angleDelta().y() / 120.0;
        setZoomScale(m_zoom * std::pow(kWheelZoomStep, notches), mapFromGlobal(wheel->globalPosition()));
        return true;
    }
    default:
        return false;
    }
}

// Taps: one alone closes the browser, two in a row zoom.

void PhotoBrowser::tapped(const QPoint& at)
{
    if (m_singleTap->isActive() && (at - m_firstTapAt).manhattanLength() <= kDoubleTapSlop) {
        m_singleTap->stop();
        animateZoom(m_zoom > 1 ? 1 : doubleTapZoomScale, m_firstTapAt);
        return;
    }
    m_firstTapAt = at;
    m_singleTap->start();
}

// Drags: a zoomed picture pans; one that fits the screen is dragged down to close.

bool PhotoBrowser::takesDrag(bool vertical) const
{
    return m_count > 0 && !m_closing && (m_zoom > 1 || vertical);
}

void PhotoBrowser::dragBegan(const QPoint& point, qint64 time)
{
    if (m_zoomAnimation)
        m_zoomAnimation->stop();
    if (m_springBack)
        m_springBack->stop();
    m_singleTap->stop();
    m_drag = m_zoom > 1 ? Drag::Pan : Drag::Dismiss;
    m_dragStart = point - m_dismissShift.toPoint();
    m_dragLast = point;
    m_dragVelocity.reset();
    m_dragVelocity.addSample(point, time);
}

void PhotoBrowser::dragMoved(const QPoint& point, qint64 time)
{
    m_dragVelocity.addSample(point, time);
    if (m_drag == Drag::Pan) {
        m_zoomCorner += point - m_dragLast;
        placePicture();
    } else if (m_drag == Drag::Dismiss) {
        setDismissShift(point - m_dragStart);
    }
    m_dragLast = point;
}

void PhotoBrowser::dragEnded(const QPoint& point, qint64 time)
{
    dragMoved(point, time);
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag != Drag::Dismiss)
        return;
    const qreal down = m_dismissShift.y();
    const qreal speed = m_dragVelocity.velocity().y();
    if (down > dismissDistance || (down > 0 && speed > dismissSpeed)) {
        close();
        return;
    }
    if (!m_springBack) {
        m_springBack = new QVariantAnimation(this);
        m_springBack->setDuration(kSpringBackMs);
        m_springBack->setEasingCurve(QEasingCurve::OutCubic);
        m_springBack->setEndValue(QPointF());
        connect(m_springBack, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& shift) { setDismissShift(shift.toPointF()); });
    }
    m_springBack->setStartValue(m_dismissShift);
    m_springBack->start();
}

void PhotoBrowser::setDismissShift(const QPointF& shift)
{
    m_dismissShift = shift;
    // Gone by half the screen's height, the black is gone.
    m_backdrop = 1 - std::min(qreal(1), std::abs(shift.y()) / std::max(1, height() / 2));
    placePicture();
    const bool still = shift.isNull();
    m_indexLabel->setVisible(still && m_count > 1);
    m_saveButton->setVisible(still);
    update();
}

bool PhotoBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pages && watched != m_pages->contentView())
        return QWidget::eventFilter(watched, event);
    if (zoomGesture(event)) {
        event->accept();
        return true;
    }
    if (watched != m_pages)
        return QWidget::eventFilter(watched, event);
    // A press and release in one place on a picture is a tap; anything longer is a drag.
    if (event->type() == QEvent::MouseButtonPress)
        m_pressAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    else if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if ((at - m_pressAt).manhattanLength() <= kTapSlop)
            tapped(mapFromGlobal(at));
    }
    return QWidget::eventFilter(watched, event);
}
