#include "community/details/PostsDetailsCellFrame.h"

#include "community/details/RowTextMeasure.h"
#include "community/rules/CountText.h"
#include "community/rules/PostsImageGrid.h"
#include "ui/AppFont.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

qreal countWidth(int count)
{
    return QFontMetricsF(AppFont::font(11)).horizontalAdvance(CountText::countStringWithCount(count, QStringLiteral("0")));
}

} // namespace

QString PostsDetailsCellFrame::contentText(const Posts& posts)
{
    QString text = posts.content();
    if (posts.essence() != 0)
        text.prepend(QStringLiteral("   "));
    if (posts.hot() != 0)
        text.prepend(QStringLiteral("   "));
    return text;
}

void PostsDetailsCellFrame::setPosts(const std::shared_ptr<Posts>& posts)
{
    m_posts = posts;
    const Posts& post = *posts;
    m_headPortrait = QRectF(20, 10, 64, 64);
    m_accountName = QRectF(89, 10, width - 109, 64);
    m_content = RowTextMeasure::fittedFrame(contentText(post), AppFont::font(13), 5, QPointF(20, 79), width - 40);
    m_essenceSign = QRectF(m_content.x(), m_content.y(), 15, 15);
    m_hotSign = QRectF(m_essenceSign.right() + 3, m_content.y(), 15, 15);

    const int pictures = post.imageList() ? int(post.imageList()->size()) : 0;
    double lineTop = m_content.bottom() + 15;
    m_imageView = QRectF();
    if (pictures > 0) {
        m_imageView = QRectF(QPointF(20, m_content.bottom() + 10), PostsImageGrid::imageSizeWithCount(pictures));
        lineTop = m_imageView.bottom() + 15;
    }
    m_time = QRectF(20, lineTop, 120, 15);

    const qreal reviewWidth = std::ceil(countWidth(post.reviewCount())) + 30;
    m_review = QRectF(width - 10 - reviewWidth, lineTop, reviewWidth, 15);
    const qreal collectWidth = std::ceil(countWidth(post.collectCount())) + 30;
    m_collect = QRectF(m_review.x() - collectWidth, lineTop, collectWidth, 15);
    const qreal likeWidth = std::ceil(countWidth(post.likeCount())) + 28;
    m_like = QRectF(m_collect.x() - likeWidth, lineTop, likeWidth, 15);
    m_cellHeight = m_time.bottom() + 15;
}
