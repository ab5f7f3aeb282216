#include "community/rules/PostListKind.h"

namespace {

QString orNullText(const QString& id)
{
    return id.isNull() ? QStringLiteral("(null)") : id;
}

} // namespace

PostListKind PostListKind::forCategory(const QString& listCategory, const QString& viewId)
{
    PostListKind kind;
    kind.topicClass = listCategory;
    kind.cacheKey = QStringLiteral("PostsListCache_%1_%2").arg(orNullText(listCategory), orNullText(viewId));
    if (listCategory == QLatin1String("friend")) {
        kind.emptyText = QStringLiteral("您的好友没有新的动态");
    } else if (listCategory == QLatin1String("my_collect")) {
        kind.emptyText = QStringLiteral("您还没有收藏任何话题哦！");
    } else if (listCategory == QLatin1String("user_topic")) {
        kind.title = QStringLiteral("话题");
        kind.idParameter = {{QStringLiteral("view_id"), viewId}};
        kind.emptyText = QStringLiteral("暂未发表话题");
    } else if (listCategory == QLatin1String("club_essence")) {
        kind.title = QStringLiteral("圈子精华");
        kind.idParameter = {{QStringLiteral("club_id"), viewId}};
        kind.clubNameFlag = 0;
    } else if (listCategory == QLatin1String("expert_essence")) {
        kind.title = QStringLiteral("专家精华");
        kind.idParameter = {{QStringLiteral("expert_id"), viewId}};
    } else if (listCategory == QLatin1String("my_topic")) {
        kind.title = QStringLiteral("我的话题");
        kind.delFlag = 1;
    }
    return kind;
}

PostListKind PostListKind::participated(const QString& listCategory, const QString& userId)
{
    PostListKind kind;
    kind.topicClass = listCategory;
    kind.userId = userId.isNull() ? QStringLiteral("") : userId;
    kind.cacheKey = QStringLiteral("MyParticipateTopicsCache_%1").arg(orNullText(userId));
    kind.emptyText = QStringLiteral("您还没有参与过任何话题哦！");
    return kind;
}

PostListKind PostListKind::published(const QString& listCategory, const QString& userId)
{
    PostListKind kind;
    kind.topicClass = listCategory;
    kind.userId = userId.isNull() ? QStringLiteral("") : userId;
    kind.cacheKey = QStringLiteral("MyPublishedTopicsCache_%1").arg(orNullText(userId));
    kind.emptyText = QStringLiteral("您还没有发表过任何话题哦！");
    if (listCategory == QLatin1String("my_topic"))
        kind.delFlag = 1;
    return kind;
}

PostListKind PostListKind::board(const QString& clubId)
{
    PostListKind kind;
    kind.topicClass = QStringLiteral("bbs");
    kind.idParameter = {{QStringLiteral("club_id"), clubId}};
    kind.cacheKey = QStringLiteral("BbsCache_%1").arg(orNullText(clubId));
    return kind;
}
