#include "community/admin/CircleMainTopicTableViewCell.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QUrl>

int CircleMainTopicTableViewCell::rowHeight()
{
    return ScreenProfile::isFourInch() ? 62 : 57;
}

CircleMainTopicTableViewCell::CircleMainTopicTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    textLabel()->hide();
    m_headView = CommonHelp::createImageViewWithFrame(QRectF(), QString(), contentView());
    m_headView->setObjectName(QStringLiteral("topicHead"));
    m_headView->setMasksToBounds(true);
    m_headView->setContentMode(ImageView::ContentMode::AspectFill);
    m_contentLabel = CommonHelp::createLabelWithFrame(QRectF(), QString(), Qt::black, AppFont::font(14), contentView());
    m_contentLabel->setObjectName(QStringLiteral("topicContent"));
    m_timeLabel = CommonHelp::createLabelWithFrame(QRectF(), QString(), QColor(150, 150, 150), AppFont::font(11),
                                                   contentView());
    m_timeLabel->setObjectName(QStringLiteral("topicTime"));
    m_line = CommonHelp::createViewWithFrame(QRectF(), QColor(223, 223, 223), contentView());
    for (QWidget* part : {static_cast<QWidget*>(m_headView), static_cast<QWidget*>(m_contentLabel),
                          static_cast<QWidget*>(m_timeLabel), m_line})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CircleMainTopicTableViewCell::setPosts(const Posts& posts)
{
    m_posts = posts;
    const User author = posts.user().value_or(User());
    const QString placeholder = author.gender() == 0 ? QStringLiteral("common_headPortrait_female")
                                                     : QStringLiteral("common_headPortrait_male");
    m_headView->setImageWithURL(QUrl(author.avatar()), ImageLibrary::imageNamed(placeholder),
                                ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    // One line of the post: the row is too low for more.
    m_contentLabel->setText(posts.content().simplified());
    m_timeLabel->setText(posts.updatedAt());
    layoutSubviews();
}

void CircleMainTopicTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = height();
    const int side = h - 20;
    contentView()->setGeometry(0, 0, width(), h);
    m_headView->setGeometry(10, 10, side, side);
    m_headView->setCornerRadius(side / 2.0);
    const int left = 10 + side + 10;
    const int textWidth = width() - left - 10;
    const int contentHeight = m_contentLabel->fontMetrics().height();
    const int timeHeight = m_timeLabel->fontMetrics().height();
    m_contentLabel->setGeometry(left, 10, textWidth, contentHeight);
    m_contentLabel->setText(m_contentLabel->fontMetrics().elidedText(m_posts.content().simplified(), Qt::ElideRight,
                                                                     textWidth));
    m_timeLabel->setGeometry(left, h - 10 - timeHeight, textWidth, timeHeight);
    m_line->setGeometry(0, h - 1, width(), 1);
}
