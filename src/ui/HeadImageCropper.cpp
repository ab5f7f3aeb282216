#include "ui/HeadImageCropper.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Transition.h"
#include "ui/Localizable.h"

#include <QBuffer>
#include <QLineF>
#include <QTouchEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The dimming over the whole screen with the crop rectangle left clear.
class CropOverlay : public QWidget
{
public:
    CropOverlay(const QRectF& crop, QWidget* parent) : QWidget(parent), m_crop(crop)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPainterPath dimmed;
        dimmed.addRect(rect());
        QPainterPath clear;
        clear.addRect(m_crop);
        painter.fillPath(dimmed.subtracted(clear), QColor(0, 0, 0, 128));
    }

private:
    QRectF m_crop;
};

// The crop rectangle's 1-point white outline.
class CropOutline : public QWidget
{
public:
    explicit CropOutline(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

HeadImageCropper::HeadImageCropper(const QImage& image, const QRectF& cropFrame, int limitScaleRatio,
                                   bool isResizeable, QWidget* parent)
    : ViewController(parent), m_originalImage(image),
      m_math(QSizeF(image.size()), cropFrame, double(limitScaleRatio), isResizeable)
{
    setObjectName(QStringLiteral("HeadImageCropper"));
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void HeadImageCropper::viewDidLoad()
{
    initView();
    initControlBtn();
}

void HeadImageCropper::initView()
{
    resize(ScreenProfile::width, ScreenProfile::height());
    // Behind a picture that does not fill the screen the phone shows black.
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);
    m_showImgView = new ImageView(m_originalImage, this);
    m_showImgView->setObjectName(QStringLiteral("showImgView"));
    m_showImgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    setImageFrame(m_math.fittedFrame());
    m_latestFrame = m_frame;

    m_overlayView = new CropOverlay(m_math.cropFrame(), this);
    m_overlayView->setObjectName(QStringLiteral("overlayView"));
    m_overlayView->setGeometry(rect());
    m_ratioView = new CropOutline(this);
    m_ratioView->setObjectName(QStringLiteral("ratioView"));
    m_ratioView->setGeometry(m_math.cropFrame().toRect());

    m_wheelEnd = new QTimer(this);
    m_wheelEnd->setSingleShot(true);
    m_wheelEnd->setInterval(250);
    connect(m_wheelEnd, &QTimer::timeout, this, [this] { pinchView(1, GestureState::Ended); });
}

void HeadImageCropper::initControlBtn()
{
    const int W = width();
    const int H = height();
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 128);"));
    bar->setGeometry(0, H - 50, W, 50);

    QFont font = this->font();
    font.setPixelSize(18);
    font.setBold(true);
    const auto button = [&](const QRect& frame, const char* name, const char* key) {
        auto* b = new Button(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(frame);
        b->setTitle(Localizable::text(QLatin1String(key)));
        b->setTitleColor(Qt::white);
        b->setTitleFont(font);
        return b;
    };
    m_confirmButton = button(QRect(W - 100, H - 50, 100, 50), "confirmButton", "ok");
    connect(m_confirmButton, &Button::clicked, this, &HeadImageCropper::confirm);
    m_cancelButton = button(QRect(0, H - 50, 100, 50), "cancelButton", "cancel");
    connect(m_cancelButton, &Button::clicked, this, &HeadImageCropper::cancel);
}

void HeadImageCropper::confirm()
{
    if (m_delegate)
        m_delegate->imageCropperDidFinished(this, getSubImage());
}

void HeadImageCropper::cancel()
{
    if (m_delegate)
        m_delegate->imageCropperDidCancel(this);
}

void HeadImageCropper::setImageFrame(const QRectF& frame)
{
    m_frame = frame;
    if (m_showImgView)
        m_showImgView->setGeometry(frame.toRect());
}

void HeadImageCropper::settleTo(const QRectF& frame)
{
    if (m_settling)
        m_settling->stop();
    m_latestFrame = frame;
    const int ms = Transition::duration(settleMilliseconds);
    if (ms <= 0) {
        setImageFrame(frame);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_frame);
    animation->setEndValue(frame);
    animation->setDuration(ms);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setImageFrame(value.toRectF()); });
    m_settling = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void HeadImageCropper::pinchView(qreal scale, GestureState state)
{
    if (state == GestureState::Ended) {
        settleTo(m_math.settleAfterPinch(m_frame));
        return;
    }
    if (m_settling)
        m_settling->stop();
    QRectF scaled(QPointF(), m_frame.size() * scale);
    scaled.moveCenter(m_frame.center());
    setImageFrame(scaled);
}

void HeadImageCropper::panView(const QPointF& translation, GestureState state)
{
    if (state == GestureState::Ended) {
        settleTo(m_math.handleBorderOverflow(m_frame));
        return;
    }
    if (m_settling)
        m_settling->stop();
    const QPointF factor = m_math.panFactor(m_frame);
    setImageFrame(m_frame.translated(translation.x() * factor.x(), translation.y() * factor.y()));
}

// What the user sees inside the crop rectangle, outline included. A picture that leaves part of
// the rectangle bare (a wide picture under a square) would put the black ground into the head
// image: for the capture it is grown, about the centre of the part that showed, until it covers
// the rectangle, so the result holds picture only.
QImage HeadImageCropper::getSubImage()
{
    const QRectF crop = m_ratioView->geometry();
    const QRectF shown = m_frame;
    const QRectF covered = crop.intersected(shown);
    if (!covered.isEmpty() && !shown.contains(crop)) {
        const QPointF centre = covered.center();
        const qreal grow = std::max(2 * std::max(centre.x() - crop.left(), crop.right() - centre.x()) / covered.width(),
                                    2 * std::max(centre.y() - crop.top(), crop.bottom() - centre.y()) / covered.height());
        const QRectF filling(centre + (shown.topLeft() - centre) * grow, shown.size() * grow);
        setImageFrame(filling);
    }
    QImage screen(size(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    render(&screen);
    setImageFrame(shown);
    const QImage cut = screen.copy(crop.toRect());
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    cut.save(&buffer, "JPEG", 100);
    return QImage::fromData(jpeg, "JPEG");
}

bool HeadImageCropper::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin: {
        // A finger on a button taps it (as a mouse press Qt makes of the ignored touch).
        auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty()
            && qobject_cast<Button*>(childAt(touch->points().first().position().toPoint()))) {
            event->ignore();
            return false;
        }
        touched(touch);
        return true;
    }
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        touched(static_cast<QTouchEvent*>(event));
        return true;
    default:
        return ViewController::event(event);
    }
}

// One finger moves the picture, two zoom it; the two gestures never run together.
void HeadImageCropper::touched(QTouchEvent* event)
{
    event->accept();
    QList<QPointF> down;
    for (const QEventPoint& point : event->points())
        if (point.state() != QEventPoint::Released)
            down << point.position();
    const bool over = event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel;
    if (over || down.isEmpty()) {
        if (m_pinching)
            pinchView(1, GestureState::Ended);
        if (m_panning)
            panView(QPointF(), GestureState::Ended);
        m_pinching = m_panning = false;
        return;
    }
    if (down.size() >= 2) {
        const qreal span = QLineF(down.at(0), down.at(1)).length();
        if (m_panning) {
            panView(QPointF(), GestureState::Ended);
            m_panning = false;
        }
        if (!m_pinching) {
            m_pinching = true;
            pinchView(1, GestureState::Began);
        } else if (m_pinchSpan > 0) {
            pinchView(span / m_pinchSpan, GestureState::Changed);
        }
        m_pinchSpan = span;
        return;
    }
    if (m_pinching) {
        // One finger of a pinch lifted: the pinch is over; the one left may go on to move the picture.
        pinchView(1, GestureState::Ended);
        m_pinching = false;
        m_pinchSpan = 0;
        return;
    }
    if (!m_panning) {
        m_panning = true;
        panView(QPointF(), GestureState::Began);
    } else {
        panView(down.first() - m_lastPanPoint, GestureState::Changed);
    }
    m_lastPanPoint = down.first();
}

void HeadImageCropper::mousePressEvent(QMouseEvent* event)
{
    m_panning = event->button() == Qt::LeftButton;
    m_lastPanPoint = event->position();
    if (m_panning)
        panView(QPointF(), GestureState::Began);
    event->accept();
}

void HeadImageCropper::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_panning)
        return;
    panView(event->position() - m_lastPanPoint, GestureState::Changed);
    m_lastPanPoint = event->position();
    event->accept();
}

void HeadImageCropper::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_panning)
        return;
    m_panning = false;
    panView(QPointF(), GestureState::Ended);
    event->accept();
}

void HeadImageCropper::wheelEvent(QWheelEvent* event)
{
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps != 0) {
        pinchView(std::pow(1.1, steps), GestureState::Changed);
        m_wheelEnd->start();
    }
    event->accept();
}
