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
    style.maximumLines = shownContentLines;
    return style;
}

qreal PostsCellFrame::likersRowHeight() const
{
    return m_posts && hasEntries(m_posts->likeList()) ? 30 : 0;
}

qreal PostsCellFrame::estimatedCellHeight() const
{
    if (m_layout)
        return m_layout->cellHeight;
    if (!m_posts)
        return 0;
    const Posts& post = *m_posts;
    // The texts as lines of about twenty characters, each line 17 high and 5 apart; a review line
    // 18 high.
    const qsizetype characters = post.content().size() + (post.essence() ? kSignRoom.size() : 0)
                                 + (post.hot() ? kSignRoom.size() : 0);
    const qsizetype textLines = std::min<qsizetype>(shownContentLines, (characters + 19) / 20);
    qreal height = 35 + (textLines > 0 ? textLines * 22 - 5 : 0);
    if (post.topicType() == 1)
        height += 30;
    if (hasEntries(post.imageList()))
        height += 10 + PostsImageGrid::imageSizeWithCount(int(post.imageList()->size())).height();
    height += 15 + 15;
    qsizetype reviews = 0;
    if (hasEntries(post.reviewList()))
        for (const QVariant& thread : *post.reviewList())
            reviews += thread.toList().size();
    if (post.reviewCount() > shownReviewLines)
        reviews = std::min<qsizetype>(reviews, shownReviewLines) + 1;
    const qreal inner = likersRowHeight() + reviews * 18;
    const bool innerRows = hasEntries(post.likeList()) || reviews > 0;
    return height + (innerRows ? 10 + inner : 0) + 10;
}

void PostsCellFrame::setPosts(std::shared_ptr<Posts> posts)
{
    m_posts = std::move(posts);
    m_layout.reset();
}

const PostsCellFrame::Layout& PostsCellFrame::laidOut() const
{
    if (!m_layout)
        m_layout = m_posts ? layOut(*m_posts) : Layout();
    return *m_layout;
}

PostsCellFrame::Layout PostsCellFrame::layOut(const Posts& post)
{
    Layout l;
    const PostsLayoutText& text = PostsLayoutText::current();
    // The names of the post, its likers and its reviews: one look at where they come from.
    const auto names = text.namesSpan();
    const qreal width = screenWidth;

    l.headPortraitFrame = QRectF(10, 10, 49, 49);
    const qreal left = l.headPortraitFrame.right() + 5;
    const qreal room = width - left - 10;

    const User author = post.user().value_or(User());
    l.accountName = text.displayName(author.userId(), author.accountName());
    l.accountNameFrame = QRectF(left, 10, std::min(text.lineWidth(l.accountName, 12), room / 2), 20);
    l.delbtnFrame = QRectF(width - 45, 10, 45, 50);
    l.clubNameFrame = QRectF(width - room / 2 - (post.delFlag() ? 45 : 10), 10, room / 2, 20);

    const QPointF textOrigin(left, l.accountNameFrame.bottom() + 5);
    l.contentText = signedContent(post);
    const QSizeF textSize = text.textSize(l.contentText, contentStyle(), width - 74);
    l.contentFrame = QRectF(textOrigin, QSizeF(width - 74, textSize.height()));
    l.essenceSignFrame = QRectF(left, textOrigin.y(), 15, 15);
    l.hotSignFrame = QRectF(l.essenceSignFrame.right() + 3, l.contentFrame.top(), 15, 15);

    const bool sharesMeasurement = post.topicType() == 1;
    if (sharesMeasurement)
        l.measurementFrame = QRectF(left, l.contentFrame.bottom() + 10, room / 2, 20);
    const bool hasPictures = hasEntries(post.imageList());
    if (hasPictures) {
        const qreal top = (sharesMeasurement ? l.measurementFrame.bottom() : l.contentFrame.bottom()) + 10;
        l.imageViewFrame = QRectF(QPointF(left, top), PostsImageGrid::imageSizeWithCount(int(post.imageList()->size())));
    }

    const qreal rowTop = hasPictures ? l.imageViewFrame.bottom() + 15
                         : sharesMeasurement ? l.measurementFrame.bottom() + 15
                                             : l.contentFrame.bottom() + 15;
    l.timeFrame = QRectF(10, rowTop, 60, 15);
    const qreal reviewWidth = countWidth(post.reviewCount()) + 30;
    l.reviewFrame = QRectF(width - reviewWidth - 10, rowTop, reviewWidth, 15);
    const qreal collectWidth = countWidth(post.collectCount()) + 30;
    l.collectFrame = QRectF(l.reviewFrame.x() - collectWidth, rowTop, collectWidth, 15);
    const qreal likeWidth = countWidth(post.likeCount()) + 28;
    l.likeFrame = QRectF(l.collectFrame.x() - likeWidth, rowTop, likeWidth, 15);

    // A post with more reviews than the row shows lays out only the ones shown and a "..." line.
    const bool folded = post.reviewCount() > shownReviewLines;
    QList<ReviewCellFrame> lines;
    if (hasEntries(post.reviewList())) {
        for (const QVariant& thread : *post.reviewList()) {
            for (const QVariant& review : thread.toList()) {
                if (folded && lines.size() == shownReviewLines)
                    break;
                lines << ReviewCellFrame(review.toMap());
            }
        }
    }
    if (folded)
        lines << ReviewCellFrame::moreLine();
    if (hasEntries(post.reviewList()) || folded)
        l.reviewFrames = lines;
    qreal innerHeight = hasEntries(post.likeList()) ? 30 : 0;
    for (const ReviewCellFrame& line : std::as_const(lines))
        innerHeight += line.cellHeight();
    l.reviewTableViewFrame = QRectF(10, l.timeFrame.bottom() + 10, 300, innerHeight);
    // The inner table counts whenever it has a row to show, the lone "..." line included.
    const bool innerRows = hasEntries(post.likeList()) || hasEntries(post.reviewList()) || l.reviewFrames;
    l.cellHeight = (innerRows ? l.reviewTableViewFrame.bottom() : l.timeFrame.bottom()) + 10;
    return l;
}
