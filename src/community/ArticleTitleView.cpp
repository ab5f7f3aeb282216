#include "community/ArticleTitleView.h"

#include "community/rules/ServerValueReader.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QPainter>
#include <QUrl>

ArticleTitleView::ArticleTitleView(const QRectF& frame, QWidget* parent) : TappableView(parent)
{
    setGeometry(frame.toRect());
    const qreal w = frame.width();
    m_articleImageView = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 90, 50), QString(), this);
    m_articleImageView->setObjectName(QStringLiteral("articleImageView"));
    m_articleImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_articleImageView->setMasksToBounds(true);
    m_articleTitleLabel =
        CommonHelp::createLabelWithFrame(QRectF(95, 5, w - 95, 25), QString(), Qt::black, AppFont::font(11), this);
    m_articleTitleLabel->setObjectName(QStringLiteral("articleTitleLabel"));
    m_articleTimeLabel = CommonHelp::createLabelWithFrame(QRectF(95, 25, w - 95, 25), QString(), QColor(153, 153, 153),
                                                          AppFont::font(9), this);
    m_articleTimeLabel->setObjectName(QStringLiteral("articleTimeLabel"));
    m_articleTimeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QWidget* part : {static_cast<QWidget*>(m_articleImageView), static_cast<QWidget*>(m_articleTitleLabel),
                          static_cast<QWidget*>(m_articleTimeLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArticleTitleView::setOneArticle(const QVariantMap& article)
{
    m_oneArticle = article;
    m_articleImageView->setImageWithURL(QUrl(ServerValueReader::textFrom(article, "img_url")),
                                        ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png")),
                                        ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    m_articleTitleLabel->setText(ServerValueReader::textFrom(article, "title"));
    m_articleTimeLabel->setText(ServerValueReader::textFrom(article, "created_at"));
}

void ArticleTitleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(223, 223, 223), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
