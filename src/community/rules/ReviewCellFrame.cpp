#include "community/rules/ReviewCellFrame.h"

#include "community/rules/ServerValueReader.h"

namespace {

const QString kMoreText = QStringLiteral("...");

} // namespace

void ReviewCellFrame::setOneReview(const QVariantMap& review)
{
    m_review = review;
    m_reviewSignFrame = QRectF(10, 3, 15, 15);
    const QString content = ServerValueReader::textFrom(review, "content");
    m_name.clear();
    m_toName.clear();
    if (m_moreLine) {
        m_text = kMoreText;
    } else {
        const PostsLayoutText& names = PostsLayoutText::current();
        m_name = names.displayName(review.value(QStringLiteral("user_id")), ServerValueReader::textFrom(review, "account_name"));
        if (isReply()) {
            m_toName = names.displayName(review.value(QStringLiteral("topic_to")), ServerValueReader::textFrom(review, "topic_to_name"));
            m_text = m_name + QStringLiteral("回复") + m_toName + QLatin1Char(':') + content;
        } else {
            m_text = m_name + QLatin1Char(':') + content;
        }
    }
    const QPointF origin(m_reviewSignFrame.right() + 10, 3);
    const qreal width = lineWidth - origin.x();
    const QSizeF size = PostsLayoutText::current().textSize(m_text, textStyle(hasPicture()), width);
    m_contentFrame = QRectF(origin, QSizeF(width, size.height()));
    m_cellHeight = m_contentFrame.bottom();
}

bool ReviewCellFrame::isReply() const
{
    return ServerValueReader::intFrom(m_review, "topic_to") != 0;
}

bool ReviewCellFrame::hasPicture() const
{
    return !m_moreLine && !ServerValueReader::listFrom(m_review, "img_list").isEmpty();
}

QString ReviewCellFrame::content() const
{
    return m_moreLine ? QString() : ServerValueReader::textFrom(m_review, "content");
}

int ReviewCellFrame::contentStart() const
{
    return int(m_text.size() - content().size());
}

PostsLayoutText::Style ReviewCellFrame::textStyle(bool withPicture)
{
    PostsLayoutText::Style style;
    style.fontPixelSize = 12;
    style.lineSpacing = 3;
    style.maximumLines = 0;
    if (withPicture)
        style.trailingPicture = QSizeF(10, 10);
    return style;
}

ReviewCellFrame ReviewCellFrame::moreLine()
{
    // Told by how it was made, never by its words: a review may read "..." too.
    ReviewCellFrame line;
    line.m_moreLine = true;
    line.setOneReview(QVariantMap());
    return line;
}
