#pragma once

#include "community/rules/Posts.h"

#include <QRectF>

#include <memory>

// The layout of the post row on the details screen: avatar and name, the text (after the hot
// and essence signs), the picture grid, and the bottom line of time and counts.
class PostsDetailsCellFrame
{
public:
    static constexpr int width = 320;

    void setPosts(const std::shared_ptr<Posts>& posts);
    const std::shared_ptr<Posts>& posts() const { return m_posts; }

    // The text as shown: three spaces for each sign in front of it.
    static QString contentText(const Posts& posts);

    QRectF headPortraitFrame() const { return m_headPortrait; }
    QRectF accountNameFrame() const { return m_accountName; }
    QRectF contentFrame() const { return m_content; }
    QRectF essenceSignFrame() const { return m_essenceSign; }
    QRectF hotSignFrame() const { return m_hotSign; }
    QRectF imageViewFrame() const { return m_imageView; }
    QRectF timeFrame() const { return m_time; }
    QRectF likeFrame() const { return m_like; }
    QRectF collectFrame() const { return m_collect; }
    QRectF reviewFrame() const { return m_review; }
    double cellHeight() const { return m_cellHeight; }

private:
    std::shared_ptr<Posts> m_posts;
    QRectF m_headPortrait, m_accountName, m_content, m_essenceSign, m_hotSign, m_imageView, m_time;
    QRectF m_like, m_collect, m_review;
    double m_cellHeight = 0;
};
