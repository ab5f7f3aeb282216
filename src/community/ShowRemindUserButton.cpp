#include "community/ShowRemindUserButton.h"

#include "platform/kit/ImageDownloader.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

constexpr qreal kHeadSide = 30;

QImage placeholder()
{
    return ImageLibrary::imageNamed(QStringLiteral("common_load_Default.png"));
}

// The side of the circle the head is cut to, in pixels.
constexpr int kCutHeadPixels = 90;

// The picture cut to the circle it is shown in, filling it.
QImage round(const QImage& picture)
{
    const int side = kCutHeadPixels;
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (picture.isNull())
        return out;
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    painter.setClipPath(circle);
    const QSize filled = picture.size().scaled(side, side, Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRect((side - filled.width()) / 2, (side - filled.height()) / 2, filled.width(), filled.height()),
                      picture);
    return out;
}

} // namespace

ShowRemindUserButton::ShowRemindUserButton(QWidget* parent) : Button(parent)
{
    setObjectName(QStringLiteral("ShowRemindUserButton"));
    setTitleFont(AppFont::font(10));
    setTitleColor(Qt::black);
    setTitleAlignment(Qt::AlignCenter);
    setImageContentMode(ImageView::ContentMode::ScaleToFill);
    setAdjustsImageWhenHighlighted(false);
    showHead(placeholder());
}

void ShowRemindUserButton::setHighlighted(bool)
{
}

QRectF ShowRemindUserButton::imageRectForContentRect(const QRectF&) const
{
    return {12.5, 5, kHeadSide, kHeadSide};
}

QRectF ShowRemindUserButton::titleRectForContentRect(const QRectF& contentRect) const
{
    return {0, 35, contentRect.width(), 20};
}

void ShowRemindUserButton::showHead(const QImage& picture)
{
    setImage(round(picture));
}

void ShowRemindUserButton::setImageWithUrl(const QString& address)
{
    m_address = address;
    showHead(placeholder());
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid())
        return;
    ImageDownloader::shared()->load(url, ImageDownloader::RetryFailed | ImageDownloader::RefreshCached, this,
                                    [this, address](const QImage& image, const QString& error) {
                                        // Only the address asked for last is shown.
                                        if (address != m_address)
                                            return;
                                        showHead(error.isEmpty() && !image.isNull() ? image : placeholder());
                                    },
                                    QSize(kCutHeadPixels, kCutHeadPixels));
}
