#pragma once

#include "community/rules/Posts.h"
#include "community/rules/PostsLayoutText.h"
#include "community/rules/ReviewCellFrame.h"

#include <QList>
#include <QRectF>

#include <memory>
#include <optional>

// The layout of one post row, worked out once per post so that row heights and the cell's
// filling only read stored frames. The post is shared: the cell changes it in place (a like, a
// collect) and the list lays it out again.
class PostsCellFrame
{
public:
    static constexpr qreal screenWidth = 320;
    static constexpr int shownReviewLines = 3;

    PostsCellFrame() = default;
    explicit PostsCellFrame(std::shared_ptr<Posts> posts) { setPosts(std::move(posts)); }

    void setPosts(std::shared_ptr<Posts> posts);
    const std::shared_ptr<Posts>& posts() const { return m_posts; }

    qreal cellHeight() const { return m_cellHeight; }
    // The review lines of the inner table in order; none when the post has no reviews to show.
    const std::optional<QList<ReviewCellFrame>>& reviewListFramesArray() const { return m_reviewFrames; }

    QRectF headPortraitFrame() const { return m_headPortraitFrame; }
    QRectF accountNameFrame() const { return m_accountNameFrame; }
    QRectF delbtnFrame() const { return m_delbtnFrame; }
    QRectF clubNameFrame() const { return m_clubNameFrame; }
    QRectF hotSignFrame() const { return m_hotSignFrame; }
    QRectF essenceSignFrame() const { return m_essenceSignFrame; }
    QRectF contentFrame() const { return m_contentFrame; }
    QRectF imageViewFrame() const { return m_imageViewFrame; }
    QRectF measurementFrame() const { return m_measurementFrame; }
    QRectF timeFrame() const { return m_timeFrame; }
    QRectF likeFrame() const { return m_likeFrame; }
    QRectF reviewFrame() const { return m_reviewFrame; }
    QRectF collectFrame() const { return m_collectFrame; }
    QRectF reviewTableViewFrame() const { return m_reviewTableViewFrame; }

    // The author's name as the user knows him.
    const QString& accountName() const { return m_accountName; }
    // The text with room for the essence and hot signs at its start.
    const QString& contentText() const { return m_contentText; }
    // The likers row of the inner table: 30 high when anyone liked the post.
    qreal likersRowHeight() const;

    static PostsLayoutText::Style contentStyle();
    static QString signedContent(const Posts& posts);

private:
    std::shared_ptr<Posts> m_posts;
    qreal m_cellHeight = 0;
    std::optional<QList<ReviewCellFrame>> m_reviewFrames;
    QString m_accountName;
    QString m_contentText;
    QRectF m_headPortraitFrame;
    QRectF m_accountNameFrame;
    QRectF m_delbtnFrame;
    QRectF m_clubNameFrame;
    QRectF m_hotSignFrame;
    QRectF m_essenceSignFrame;
    QRectF m_contentFrame;
    QRectF m_imageViewFrame;
    QRectF m_measurementFrame;
    QRectF m_timeFrame;
    QRectF m_likeFrame;
    QRectF m_reviewFrame;
    QRectF m_collectFrame;
    QRectF m_reviewTableViewFrame;
};
