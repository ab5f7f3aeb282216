#include "platform/kit/CameraCaptureView.h"

#include "platform/kit/Button.h"
#include "platform/kit/CameraSource.h"
#include "platform/kit/Label.h"
#include "platform/kit/StyleTokens.h"

#include <QPainter>

namespace {

constexpr int kShutterSide = 66;
constexpr int kSideMargin = 16;

// The bar under the viewfinder: the phone's camera keeps its controls in a band of this height,
// a little lower on the short screen.
int barHeight(int screenHeight)
{
    return screenHeight < 540 ? 88 : 104;
}

Button* textButton(const QString& title, const char* name, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFont(StyleTokens::font(StyleTokens::Text::Body));
    return button;
}

} // namespace

CameraCaptureView::CameraCaptureView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cameraCapture"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_cancel = textButton(QStringLiteral("取消"), "cameraCancelButton", this);
    m_retake = textButton(QStringLiteral("重拍"), "cameraRetakeButton", this);
    m_use = textButton(QStringLiteral("使用照片"), "cameraUseButton", this);
    m_shutter = new Button(this);
    m_shutter->setObjectName(QStringLiteral("cameraShutterButton"));
    m_shutter->setAccessibleName(QStringLiteral("拍照"));
    m_shutter->setBackgroundColor(Qt::white);
    m_shutter->setBackgroundColor(QColor(205, 205, 205), Button::State::Highlighted);
    m_shutter->setBorderWidth(5);
    m_shutter->setBorderColor(QColor(90, 90, 90));
    m_shutter->setCornerRadius(kShutterSide / 2.0);
    m_failure = new Label(this);
    m_failure->setObjectName(QStringLiteral("cameraFailureLabel"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_failure->setFont(StyleTokens::font(StyleTokens::Text::Subhead));
    QPalette palette = m_failure->palette();
    palette.setColor(QPalette::WindowText, QColor(220, 220, 220));
    m_failure->setPalette(palette);
    m_failure->hide();
    m_retake->hide();
    m_use->hide();

    connect(m_cancel, &Button::clicked, this, &CameraCaptureView::cancelled);
    connect(m_shutter, &Button::clicked, this, [this] {
        if (!m_feed || m_shutterPressed)
            return;
        m_shutterPressed = true;
        m_shutter->setEnabled(false);
        m_feed->capture();
    });
    connect(m_retake, &Button::clicked, this, &CameraCaptureView::retake);
    connect(m_use, &Button::clicked, this, [this] {
        if (!m_still.isNull())
            emit photoChosen(m_still);
    });
    layOut();
}

CameraCaptureView::~CameraCaptureView() = default;

void CameraCaptureView::start()
{
    QString reason;
    m_feed = CameraSource::current().open(&reason);
    if (!m_feed) {
        showFailure(reason.isEmpty() ? QStringLiteral("没有可用的相机") : reason);
        return;
    }
    QPointer<CameraCaptureView> self(this);
    CameraFeed::Handlers handlers;
    handlers.frame = [self](const QImage& frame) {
        if (!self || frame.isNull())
            return;
        self->m_frame = frame;
        if (self->m_still.isNull())
            self->update();
    };
    handlers.captured = [self](const QImage& still) {
        if (self)
            self->showStill(still);
    };
    handlers.failed = [self](const QString& reason) {
        if (self)
            self->showFailure(reason);
    };
    m_feed->start(std::move(handlers));
}

QString CameraCaptureView::failure() const
{
    return m_failure->isHidden() ? QString() : m_failure->text();
}

void CameraCaptureView::showFailure(const QString& reason)
{
    m_shutterPressed = false;
    m_failure->setText(reason);
    m_failure->show();
    m_shutter->setEnabled(false);
    m_shutter->hide();
    layOut();
    update();
}

void CameraCaptureView::showStill(const QImage& still)
{
    m_shutterPressed = false;
    if (still.isNull()) {
        showFailure(QStringLiteral("无法拍照"));
        return;
    }
    m_still = still;
    m_shutter->hide();
    m_cancel->hide();
    m_retake->show();
    m_use->show();
    update();
}

void CameraCaptureView::retake()
{
    m_still = QImage();
    m_retake->hide();
    m_use->hide();
    m_cancel->show();
    m_shutter->show();
    m_shutter->setEnabled(m_failure->isHidden());
    update();
}

QRect CameraCaptureView::pictureRect() const
{
    return QRect(0, 0, width(), height() - barHeight(height()));
}

void CameraCaptureView::layOut()
{
    const int bar = barHeight(height());
    const int barTop = height() - bar;
    const int middle = barTop + bar / 2;
    m_shutter->setGeometry((width() - kShutterSide) / 2, middle - kShutterSide / 2, kShutterSide, kShutterSide);
    const int buttonWidth = 90;
    const int buttonHeight = 44;
    m_cancel->setGeometry(kSideMargin, middle - buttonHeight / 2, buttonWidth - 20, buttonHeight);
    m_retake->setGeometry(kSideMargin, middle - buttonHeight / 2, buttonWidth - 20, buttonHeight);
    m_use->setGeometry(width() - kSideMargin - buttonWidth, middle - buttonHeight / 2, buttonWidth, buttonHeight);
    const QRect picture = pictureRect();
    m_failure->setGeometry(picture.adjusted(24, 0, -24, 0));
}

void CameraCaptureView::resizeEvent(QResizeEvent*)
{
    layOut();
}

void CameraCaptureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage& shown = m_still.isNull() ? m_frame : m_still;
    if (shown.isNull() || !m_failure->isHidden())
        return;
    // The viewfinder and the still are shown whole, in the same place: the still is the moment the
    // viewfinder showed, no larger, no lower, and all of what the photo holds is in sight.
    const QRect area = pictureRect();
    const QSize fitted = shown.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - fitted.width()) / 2, area.y() + (area.height() - fitted.height()) / 2,
                       fitted.width(), fitted.height());
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, shown);
}
