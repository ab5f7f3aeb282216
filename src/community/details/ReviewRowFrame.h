#pragma once

#include <QRectF>
#include <QVariantMap>

// The layout of one row under the post on the details screen, made from its shown item: a
// comment, a reply, or the more-replies switch of a long thread. Every rectangle and the height
// are worked out once, from the text the row will show.
class ReviewRowFrame
{
public:
    enum class Kind { Comment, Reply, MoreReplies };

    explicit ReviewRowFrame(const QVariantMap& item, int thread = -1);

    Kind kind() const { return m_kind; }
    const QVariantMap& oneReview() const { return m_item; }
    int thread() const { return m_thread; }

    // The author's and the addressee's names as shown (remarks first).
    QString authorName() const;
    QString addresseeName() const;
    // Comment: the content; reply: "A回复B:content".
    QString rowText() const;
    // What "复制" copies: a reply's own content, without the names.
    QString pasteContent() const;

    QRectF topLineFrame() const { return m_topLine; }
    QRectF accountNameFrame() const { return m_accountName; }
    QRectF createdAtFrame() const { return m_createdAt; }
    QRectF contentFrame() const { return m_content; }
    QRectF imageViewFrame() const { return m_imageView; }
    QRectF moreReviewLabelFrame() const { return m_moreLabel; }
    QRectF expandImageViewFrame() const { return m_expandImage; }
    double cellHeight() const { return m_cellHeight; }

    static constexpr qreal commentLineSpacing = 5;
    static constexpr qreal replyLineSpacing = 3;

private:
    Kind m_kind;
    QVariantMap m_item;
    int m_thread;
    QRectF m_topLine, m_accountName, m_createdAt, m_content, m_imageView, m_moreLabel, m_expandImage;
    double m_cellHeight = 0;
};
