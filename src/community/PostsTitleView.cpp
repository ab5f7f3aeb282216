#include "community/PostsTitleView.h"

#include "community/BelongCircleButton.h"
#include "community/CollectButton.h"
#include "community/LikeButton.h"
#include "community/PostsTitleViewDelegate.h"
#include "community/ReviewButton.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ZazAzozuvTool.h"

#include <QLabel>
#include <QPainter>
#include <QUrl>

namespace {

const ImageDownloader::Options kRowPictureOptions = ImageDownloader::RetryFailed | ImageDownloader::RefreshCached;

template <typename T>
T* countButton(const QRectF& frame, QWidget* parent, const char* name)
{
    auto* button = new T(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(frame.toRect());
    button->setTitleFont(AppFont::font(9));
    // The row takes the taps.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->show();
    return button;
}

} // namespace

PostsTitleView::PostsTitleView(const QRectF& frame, QWidget* parent) : TappableView(parent)
{
    setGeometry(frame.toRect());
    const qreal w = frame.width();
    const qreal h = frame.height();
    connect(this, &TappableView::tapped, this, [this] { tapSelf(); });

    m_headPortraitImageView = CommonHelp::createImageViewWithFrame(QRectF(5, 2, h - 4, h - 4), QString(), this);
    m_headPortraitImageView->setObjectName(QStringLiteral("headPortraitImageView"));
    m_headPortraitImageView->setCornerRadius((h - 4) / 2);
    m_headPortraitImageView->setMasksToBounds(true);
    m_headPortratiSign = CommonHelp::createImageViewWithFrame(QRectF(h - 13, h - 13, 12, 12), QString(), this);
    m_headPortratiSign->setCornerRadius(6);
    m_headPortratiSign->setMasksToBounds(true);
    for (QWidget* picture : {static_cast<QWidget*>(m_headPortraitImageView), static_cast<QWidget*>(m_headPortratiSign)})
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_postsTitleLabel = CommonHelp::createLabelWithFrame(QRectF(h + 6, 5, w - h - 6, h / 2 - 5), QString(),
                                                         Qt::black, AppFont::font(11), this);
    m_postsTitleLabel->setObjectName(QStringLiteral("postsTitleLabel"));
    m_postsTitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    const qreal countsY = h / 2 + 7.5;
    m_belongCircleButton = countButton<BelongCircleButton>(QRectF(h + 1, countsY, 100, 12), this, "belongCircleButton");
    m_likeCount = countButton<LikeButton>(QRectF(145, countsY, 45, 12), this, "likeCount");
    m_collectCount = countButton<CollectButton>(QRectF(193, countsY, 45, 12), this, "collectCount");
    m_reviewCount = countButton<ReviewButton>(QRectF(241, countsY, 45, 12), this, "reviewCount");
}

void PostsTitleView::setPosts(const Posts& posts)
{
    m_posts = posts;
    const User author = posts.user().value_or(User());
    if (author.avatar().isEmpty()) {
        m_headPortraitImageView->setImage(ImageLibrary::imageNamed(
            author.gender() == 0 ? QStringLiteral("common_headPortrait_female") : QStringLiteral("common_headPortrait_male")));
    } else {
        m_headPortraitImageView->setImageWithURL(
            QUrl(author.avatar()), ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_55.png")),
            kRowPictureOptions);
    }
    m_headPortratiSign->setImageWithURL(QUrl(author.categoryIco()), QImage(), kRowPictureOptions);
    m_postsTitleLabel->setText(posts.content());
    m_belongCircleButton->setTitle(posts.clubName());
    const QString zero = QStringLiteral("0");
    m_likeCount->setTitle(ZazAzozuvTool::countStringWithCount(posts.likeCount(), zero));
    if (posts.likeFlag())
        m_likeCount->setSelectedState(true);
    m_collectCount->setTitle(ZazAzozuvTool::countStringWithCount(posts.collectCount(), zero));
    if (posts.collectFlag())
        m_collectCount->setSelectedState(true);
    m_reviewCount->setTitle(ZazAzozuvTool::countStringWithCount(posts.reviewCount(), zero));
}

void PostsTitleView::tapSelf()
{
    if (m_delegate)
        m_delegate->tapOnePosts(m_posts);
}

void PostsTitleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PageBackground::grey);
    painter.setPen(QPen(QColor(223, 223, 223), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
