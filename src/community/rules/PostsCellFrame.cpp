#include "community/rules/PostsCellFrame.h"

#include "community/rules/CountText.h"
#include "community/rules/PostsImageGrid.h"

#include <algorithm>

namespace {

// Three en spaces: as wide as a sign and the gap after it.
const QString kSignRoom(3, QChar(0x2002));

bool hasEntries(const std::optional<QVariantList>& list)
{
    return list && !list->isEmpty();
}

qreal countWidth(int count)
{
    return PostsLayoutText::current().lineWidth(CountText::countStringWithCount(count, QStringLiteral("0")), 10);
}

} // namespace

QString PostsCellFrame::signedContent(const Posts& posts)
{
    QString text = posts.content();
    if (posts.essence())
        text.prepend(kSignRoom);
    if (posts.hot())
        text.prepend(kSignRoom);
    return text;
}

PostsLayoutText::Style PostsCellFrame::contentStyle()
{
    PostsLayoutText::Style style;
    style.fontPixelSize = 12;
    style.lineSpacing = 5;
    style.maximumLines = 3;
    return style;
}

qreal PostsCellFrame::likersRowHeight() const
{
    return m_posts && hasEntries(m_posts->likeList()) ? 30 : 0;
}

void PostsCellFrame::setPosts(std::shared_ptr<Posts> posts)
{
    *this = PostsCellFrame();
    m_posts = std::move(posts);
    if (!m_posts)
        return;
    const Posts& post = *m_posts;
    const PostsLayoutText& text = PostsLayoutText::current();
    // The names of the post, its likers and its reviews: one look at where they come from.
    const auto names = text.namesSpan();
    const qreal width = screenWidth;

    m_headPortraitFrame = QRectF(10, 10, 49, 49);
    const qreal left = m_headPortraitFrame.right() + 5;
    const qreal room = width - left - 10;

    const User author = post.user().value_or(User());
    m_accountName = text.displayName(author.userId(), author.accountName());
    m_accountNameFrame = QRectF(left, 10, std::min(text.lineWidth(m_accountName, 12), room / 2), 20);
    m_delbtnFrame = QRectF(width - 45, 10, 45, 50);
    m_clubNameFrame = QRectF(width - room / 2 - (post.delFlag() ? 45 : 10), 10, room / 2, 20);

    const QPointF textOrigin(left, m_accountNameFrame.bottom() + 5);
    m_contentText = signedContent(post);
    const QSizeF textSize = text.textSize(m_contentText, contentStyle(), width - 74);
    m_contentFrame = QRectF(textOrigin, QSizeF(width - 74, textSize.height()));
    m_essenceSignFrame = QRectF(left, textOrigin.y(), 15, 15);
    m_hotSignFrame = QRectF(m_essenceSignFrame.right() + 3, m_contentFrame.top(), 15, 15);

    const bool sharesMeasurement = post.topicType() == 1;
    if (sharesMeasurement)
        m_measurementFrame = QRectF(left, m_contentFrame.bottom() + 10, room / 2, 20);
    const bool hasPictures = hasEntries(post.imageList());
    if (hasPictures) {
        const qreal top = (sharesMeasurement ? m_measurementFrame.bottom() : m_contentFrame.bottom()) + 10;
        m_imageViewFrame = QRectF(QPointF(left, top), PostsImageGrid::imageSizeWithCount(int(post.imageList()->size())));
    }

    const qreal rowTop = hasPictures ? m_imageViewFrame.bottom() + 15
                         : sharesMeasurement ? m_measurementFrame.bottom() + 15
                                             : m_contentFrame.bottom() + 15;
    m_timeFrame = QRectF(10, rowTop, 60, 15);
    const qreal reviewWidth = countWidth(post.reviewCount()) + 30;
    m_reviewFrame = QRectF(width - reviewWidth - 10, rowTop, reviewWidth, 15);
    const qreal collectWidth = countWidth(post.collectCount()) + 30;
    m_collectFrame = QRectF(m_reviewFrame.x() - collectWidth, rowTop, collectWidth, 15);
    const qreal likeWidth = countWidth(post.likeCount()) + 28;
    m_likeFrame = QRectF(m_collectFrame.x() - likeWidth, rowTop, likeWidth, 15);

    QList<ReviewCellFrame> lines;
    if (hasEntries(post.reviewList())) {
        for (const QVariant& thread : *post.reviewList())
            for (const QVariant& review : thread.toList())
                lines << ReviewCellFrame(review.toMap());
        m_reviewFrames = lines;
    }
    qreal innerHeight = likersRowHeight();
    if (post.reviewCount() > shownReviewLines) {
        QList<ReviewCellFrame> shown = lines.mid(0, shownReviewLines);
        shown << ReviewCellFrame(ReviewCellFrame::moreLine());
        for (const ReviewCellFrame& line : shown)
            innerHeight += line.cellHeight();
        m_reviewFrames = shown;
    } else {
        for (const ReviewCellFrame& line : lines)
            innerHeight += line.cellHeight();
    }
    m_reviewTableViewFrame = QRectF(10, m_timeFrame.bottom() + 10, 300, innerHeight);
    // The inner table counts whenever it has a row to show, the lone "..." line included.
    const bool innerRows = hasEntries(post.likeList()) || hasEntries(post.reviewList()) || m_reviewFrames;
    m_cellHeight = (innerRows ? m_reviewTableViewFrame.bottom() : m_timeFrame.bottom()) + 10;
}
