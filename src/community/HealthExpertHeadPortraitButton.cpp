#include "community/HealthExpertHeadPortraitButton.h"

#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

constexpr qreal kStarBarHeight = 7;

// The filled part of the star bar: the full bar's picture from its left edge, cut at the fill.
class StarBarFill : public QWidget
{
public:
    explicit StarBarFill(QWidget* parent) : QWidget(parent) {}
    void setFill(qreal width)
    {
        m_fill = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setClipRect(QRectF(0, 0, m_fill, kStarBarHeight));
        painter.drawImage(QRectF(0, 0, HealthExpertHeadPortraitButton::starBarWidth, kStarBarHeight),
                          ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_main_expertScore_fore.png")));
    }

private:
    qreal m_fill = 0;
};
const ImageDownloader::Options kExpertPictureOptions = ImageDownloader::RetryFailed | ImageDownloader::RefreshCached;

} // namespace

HealthExpertHeadPortraitButton::HealthExpertHeadPortraitButton(const QRectF& frame, QWidget* parent) : Button(parent)
{
    setGeometry(frame.toRect());
    const qreal w = frame.width();
    const qreal h = frame.height();
    setTitleFont(AppFont::font(10));
    setTitleColor(Qt::black);
    setTitleAlignment(Qt::AlignCenter);
    setAdjustsImageWhenHighlighted(false);

    const QRectF head(w * 0.225, 0, w * 0.55, h * 0.55);
    m_headPortraitView = CommonHelp::createImageViewWithFrame(head, QString(), this);
    m_headPortraitView->setObjectName(QStringLiteral("headPortraitView"));
    m_headPortraitView->setCornerRadius(head.height() / 2);
    m_headPortraitView->setMasksToBounds(true);
    m_headPortraitView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_headPortratiSign =
        CommonHelp::createImageViewWithFrame(QRectF(head.width() + 1, head.height() - 10, 12, 12), QString(), this);
    m_headPortratiSign->setObjectName(QStringLiteral("headPortratiSign"));
    m_headPortratiSign->setCornerRadius(6);
    m_headPortratiSign->setMasksToBounds(true);
    m_headPortratiSign->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QRectF bar(w * 0.5 - starBarWidth / 2, h * 0.9 - kStarBarHeight / 2, starBarWidth, kStarBarHeight);
    ImageView* back = CommonHelp::createImageViewWithFrame(
        bar, QStringLiteral("zazAzozuv_main_expertScore_back.png"), this);
    back->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The fill shows the full bar's picture from its left edge, cut at the rating.
    m_expertScoreImageView = new StarBarFill(back);
    m_expertScoreImageView->setObjectName(QStringLiteral("expertScoreImageView"));
    m_expertScoreImageView->setGeometry(0, 0, 0, int(kStarBarHeight));
    m_expertScoreImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HealthExpertHeadPortraitButton::setHealthExpert(const HealthExpert& expert)
{
    m_healthExpert = expert;
    m_headPortraitView->setImageWithURL(
        QUrl(expert.avatar()), ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_40.png")),
        kExpertPictureOptions);
    m_headPortratiSign->setImageWithURL(QUrl(expert.categoryIco()), QImage(), kExpertPictureOptions);
    setTitle(expert.accountName());
    const qreal fill = expert.starRating() / 10 * starBarWidth;
    const qreal shown = qBound(0.0, fill, starBarWidth);
    m_expertScoreImageView->setGeometry(QRectF(0, 0, std::ceil(shown), kStarBarHeight).toRect());
    static_cast<StarBarFill*>(m_expertScoreImageView)->setFill(shown);
    m_expertScoreImageView->setProperty("fillWidth", fill);
}

void HealthExpertHeadPortraitButton::setHighlighted(bool)
{
}

QRectF HealthExpertHeadPortraitButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const qreal h = contentRect.height();
    return {0, h * 0.55, contentRect.width(), h - h * 0.55 - 8};
}

QRectF HealthExpertHeadPortraitButton::imageRectForContentRect(const QRectF&) const
{
    return {};
}
