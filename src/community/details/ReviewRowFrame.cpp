#include "community/details/ReviewRowFrame.h"

#include "community/details/RowTextMeasure.h"
#include "community/rules/TopicReview.h"
#include "ui/AppFont.h"
#include "ui/ZazAzozuvTool.h"

ReviewRowFrame::ReviewRowFrame(const QVariantMap& item, int thread) : m_item(item), m_thread(thread)
{
    if (TopicReview::isMoreRepliesEntry(item)) {
        m_kind = Kind::MoreReplies;
        m_moreLabel = QRectF(132.5, 0, 55, 14);
        m_expandImage = QRectF(190, 0.5, 14, 14);
        m_cellHeight = 19;
        return;
    }
    const bool hasPicture = !TopicReview::firstPicture(item).isEmpty();
    if (TopicReview::isComment(item)) {
        m_kind = Kind::Comment;
        m_topLine = QRectF(0, 0, 320, 3);
        m_accountName = QRectF(20, 12, 130, 13);
        m_createdAt = QRectF(170, 12, 130, 13);
        m_content = RowTextMeasure::fittedFrame(rowText(), AppFont::font(12), commentLineSpacing, QPointF(20, 30), 290);
        if (hasPicture)
            m_imageView = QRectF(20, m_content.bottom(), 80, 80);
        m_cellHeight = hasPicture ? m_imageView.bottom() + 5 : m_content.bottom() + 7;
        return;
    }
    m_kind = Kind::Reply;
    m_content = RowTextMeasure::fittedFrame(rowText(), AppFont::font(12), replyLineSpacing, QPointF(40, 5), 260);
    if (hasPicture)
        m_imageView = QRectF(40, m_content.bottom() + 2, 80, 80);
    m_cellHeight = hasPicture ? m_imageView.bottom() + 5 : m_content.bottom();
}

QString ReviewRowFrame::authorName() const
{
    return ZazAzozuvTool::getRemarkWithUserId(m_item.value(QStringLiteral("user_id")),
                                              m_item.value(QStringLiteral("account_name")).toString());
}

QString ReviewRowFrame::addresseeName() const
{
    return ZazAzozuvTool::getRemarkWithUserId(m_item.value(QStringLiteral("topic_to")),
                                              m_item.value(QStringLiteral("topic_to_name")).toString());
}

QString ReviewRowFrame::rowText() const
{
    const QString content = m_item.value(QStringLiteral("content")).toString();
    if (m_kind == Kind::Reply)
        return authorName() + QStringLiteral("回复") + addresseeName() + QLatin1Char(':') + content;
    return content;
}

QString ReviewRowFrame::pasteContent() const
{
    // The content itself: a name holding ":" must not end up in the copy.
    return m_kind == Kind::Reply ? m_item.value(QStringLiteral("content")).toString() : rowText();
}
