#include "community/details/PostsDetailsLikeFrame.h"

#include "community/details/PostsDetailsLikeListView.h"
#include "ui/ZazAzozuvTool.h"

#include <QVariantMap>

void PostsDetailsLikeFrame::setLikeList(const QVariantList& likes)
{
    m_likes = likes;
    m_names = LikeNamesText(likes, m_expandFlag, [](const QVariantMap& like) {
        return ZazAzozuvTool::getRemarkWithUserId(like.value(QStringLiteral("user_id")),
                                                  like.value(QStringLiteral("account_name")).toString());
    });
    if (likes.isEmpty()) {
        m_cellHeight = 0;
        m_likeListFrame = QRectF();
        return;
    }
    m_likeSign = QRectF(20, 5, 13, 14);
    const int width = 320 - 58;
    m_likeListFrame = QRectF(38, 5, width, PostsDetailsLikeListView::heightForText(m_names, width));
    m_cellHeight = m_likeListFrame.bottom();
}
