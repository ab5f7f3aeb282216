#include "community/circles/CircleEssenceViewController.h"

#include "ui/ZazAzozuvTool.h"

CircleEssenceViewController::CircleEssenceViewController(QWidget* parent) : PostListScreen(parent)
{
    setObjectName(QStringLiteral("CircleEssenceViewController"));
}

PostListKind CircleEssenceViewController::listKind() const
{
    PostListKind kind = PostListKind::forCategory(m_listCategory, m_circle.clubId());
    kind.idParameter = {{QStringLiteral("club_id"), m_circle.clubId()}};
    kind.cacheKey = QStringLiteral("CircleEssenceCache_") + m_circle.clubId();
    kind.title.clear();
    kind.clubNameFlag = 0;
    kind.delFlag.reset();
    kind.emptyText = QStringLiteral("该机构还没有加精的话题！");
    return kind;
}

void CircleEssenceViewController::checkUserInfoWithUser(const User& user)
{
    ZazAzozuvTool::checkUserInfoWithUser(user, this, m_circle.clubId());
}
