#include "community/BBSMainTableViewCell.h"

#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"

#include <QLabel>
#include <QUrl>

namespace {

constexpr int kHeadSide = 40;
constexpr int kArrowRoom = 30;

} // namespace

BBSMainTableViewCell::BBSMainTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Subtitle, reuseIdentifier, parent)
{
    PageBackground::fill(this);
    textLabel()->hide();
    detailTextLabel()->hide();
    m_headView = CommonHelp::createImageViewWithFrame(QRectF(), QString(), contentView());
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->setContentMode(ImageView::ContentMode::AspectFit);
    m_headView->setCornerRadius(kHeadSide / 2.0);
    m_headView->setMasksToBounds(true);
    m_title = CommonHelp::createLabelWithFrame(QRectF(), QStringLiteral("标题"), Qt::black, AppFont::font(13), contentView());
    m_title->setObjectName(QStringLiteral("bbsTitle"));
    m_detailText = CommonHelp::createLabelWithFrame(QRectF(), QStringLiteral("详情"), QColor(128, 128, 128),
                                                    AppFont::font(11), contentView());
    m_detailText->setObjectName(QStringLiteral("bbsDetail"));
    m_detailText->setWordWrap(true);
    m_detailText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_arrow = CommonHelp::createImageViewWithFrame(QRectF(), QStringLiteral("common_gray_arrow.png"), this);
    m_arrow->setContentMode(ImageView::ContentMode::Center);
    for (QWidget* part : {static_cast<QWidget*>(m_headView), static_cast<QWidget*>(m_title),
                          static_cast<QWidget*>(m_detailText), static_cast<QWidget*>(m_arrow)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BBSMainTableViewCell::setCircle(const Circle& circle)
{
    m_circle = circle;
    m_title->setText(circle.clubName());
    m_detailText->setText(circle.clubDescription());
    m_headView->setImageWithURL(QUrl(circle.avatar()),
                                ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_main_bbs_defalut_headimage")),
                                ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    layoutSubviews();
}

void BBSMainTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = width() - kArrowRoom;
    const int centreY = height() / 2;
    contentView()->setGeometry(0, 0, w, height());
    m_headView->setGeometry(20, centreY - kHeadSide / 2, kHeadSide, kHeadSide);
    const int left = 20 + kHeadSide + 10;
    const int titleHeight = m_title->fontMetrics().height();
    m_title->setGeometry(left, centreY - 10 - titleHeight / 2, w - 10 - left, titleHeight);
    const int detailTop = m_title->geometry().bottom() + 1 + 7;
    const int detailHeight = m_detailText->heightForWidth(w - 10 - left);
    // A long description wraps as far as the row goes.
    m_detailText->setGeometry(left, detailTop, w - 10 - left,
                              qMin(qMax(detailHeight, m_detailText->fontMetrics().height()), height() - detailTop));
    m_arrow->setGeometry(width() - kArrowRoom, 0, kArrowRoom - 10, height());
}
