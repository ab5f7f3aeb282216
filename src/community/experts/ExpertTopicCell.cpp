#include "community/experts/ExpertTopicCell.h"

#include "community/rules/Posts.h"
#include "community/rules/RelativeTimeText.h"
#include "community/rules/User.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

ExpertTopicCell::ExpertTopicCell(QWidget* parent) : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_author = CommonHelp::createLabelWithFrame(QRectF(15, 8, 180, 20), QString(), Qt::black, AppFont::font(14), contentView());
    m_author->setObjectName(QStringLiteral("topicAuthor"));
    m_time = CommonHelp::createLabelWithFrame(QRectF(200, 8, 105, 20), QString(), QColor(153, 153, 153), AppFont::font(11),
                                              contentView());
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_content = CommonHelp::createLabelWithFrame(QRectF(15, 30, 290, 44), QString(), QColor(51, 51, 51), AppFont::font(13),
                                                 contentView());
    m_content->setObjectName(QStringLiteral("topicContent"));
    m_content->setWordWrap(true);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ExpertTopicCell::setTopic(const QVariantMap& topic)
{
    const Posts posts(topic);
    m_author->setText(posts.user() ? posts.user()->accountName() : QString());
    m_time->setText(RelativeTimeText::text(posts.getNormalUpdateAt(), RelativeTimeText::Rounding::Truncate));
    m_content->setText(posts.content());
}
