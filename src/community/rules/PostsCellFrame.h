#pragma once

#include "community/rules/Posts.h"
#include "community/rules/PostsLayoutText.h"
#include "community/rules/ReviewCellFrame.h"

#include <QList>
#include <QRectF>

#include <memory>
#include <optional>

// The layout of one post row, worked out once per post so that row heights and the cell's
// filling only read stored frames. It is worked out when first read, so that a list of hundreds
// of posts measures only the texts of the rows that come into view. The post is shared: the cell
// changes it in place (a like, a collect) and the list lays it out again.
class PostsCellFrame
{
public:
    static constexpr qreal screenWidth = 320;
    static constexpr int shownReviewLines = 3;
    static constexpr int shownContentLines = 3;

    PostsCellFrame() = default;
    explicit PostsCellFrame(std::shared_ptr<Posts> posts) { setPosts(std::move(posts)); }

    // The layout is worked out again at the next read.
    void setPosts(std::shared_ptr<Posts> posts);
    const std::shared_ptr<Posts>& posts() const { return m_posts; }
    // Whether the layout was worked out since the post was last set.
    bool isLaidOut() const { return m_layout.has_value(); }

    qreal cellHeight() const { return laidOut().cellHeight; }
    // The height the row will have, near enough, without measuring a text: for a row that has
    // not come into view yet.
    qreal estimatedCellHeight() const;
    // The review lines of the inner table in order; none when the post has no reviews to show.
    const std::optional<QList<ReviewCellFrame>>& reviewListFramesArray() const { return laidOut().reviewFrames; }

    QRectF headPortraitFrame() const { return laidOut().headPortraitFrame; }
    QRectF accountNameFrame() const { return laidOut().accountNameFrame; }
    QRectF delbtnFrame() const { return laidOut().delbtnFrame; }
    QRectF clubNameFrame() const { return laidOut().clubNameFrame; }
    QRectF hotSignFrame() const { return laidOut().hotSignFrame; }
    QRectF essenceSignFrame() const { return laidOut().essenceSignFrame; }
    QRectF contentFrame() const { return laidOut().contentFrame; }
    QRectF imageViewFrame() const { return laidOut().imageViewFrame; }
    QRectF measurementFrame() const { return laidOut().measurementFrame; }
    QRectF timeFrame() const { return laidOut().timeFrame; }
    QRectF likeFrame() const { return laidOut().likeFrame; }
    QRectF reviewFrame() const { return laidOut().reviewFrame; }
    QRectF collectFrame() const { return laidOut().collectFrame; }
    QRectF reviewTableViewFrame() const { return laidOut().reviewTableViewFrame; }

    // The author's name as the user knows him.
    const QString& accountName() const { return laidOut().accountName; }
    // The text with room for the essence and hot signs at its start.
    const QString& contentText() const { return laidOut().contentText; }
    // The likers row of the inner table: 30 high when anyone liked the post.
    qreal likersRowHeight() const;

    static PostsLayoutText::Style contentStyle();
    static QString signedContent(const Posts& posts);

private:
    struct Layout {
        qreal cellHeight = 0;
        std::optional<QList<ReviewCellFrame>> reviewFrames;
        QString accountName;
        QString contentText;
        QRectF headPortraitFrame;
        QRectF accountNameFrame;
        QRectF delbtnFrame;
        QRectF clubNameFrame;
        QRectF hotSignFrame;
        QRectF essenceSignFrame;
        QRectF contentFrame;
        QRectF imageViewFrame;
        QRectF measurementFrame;
        QRectF timeFrame;
        QRectF likeFrame;
        QRectF reviewFrame;
        QRectF collectFrame;
        QRectF reviewTableViewFrame;
    };

    const Layout& laidOut() const;
    static Layout layOut(const Posts& post);

    std::shared_ptr<Posts> m_posts;
    mutable std::optional<Layout> m_layout;
};
