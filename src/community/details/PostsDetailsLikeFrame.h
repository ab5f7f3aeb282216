#pragma once

#include "community/rules/LikeNamesText.h"

#include <QRectF>
#include <QVariantList>

// The layout of the likes row: the like icon and the drawn names, at most 15 until unfolded.
class PostsDetailsLikeFrame
{
public:
    bool expandFlag() const { return m_expandFlag; }
    // Only stored: set the list again to lay it out.
    void setExpandFlag(bool expand) { m_expandFlag = expand; }
    void setLikeList(const QVariantList& likes);
    const QVariantList& likeList() const { return m_likes; }

    const LikeNamesText& names() const { return m_names; }
    QRectF likeSignFrame() const { return m_likeSign; }
    QRectF likeListFrame() const { return m_likeListFrame; }
    // 0 for nobody.
    double cellHeight() const { return m_cellHeight; }

private:
    bool m_expandFlag = false;
    QVariantList m_likes;
    LikeNamesText m_names;
    QRectF m_likeSign;
    QRectF m_likeListFrame;
    double m_cellHeight = 0;
};
