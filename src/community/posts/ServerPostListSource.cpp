#include "community/posts/ServerPostListSource.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "platform/foundation/Reachability.h"
#include "store/DBUser.h"
#include "store/PostsCache.h"

namespace {

ClientCompletionBlock forwardTo(PostListSource::Reply reply)
{
    return [reply = std::move(reply)](const QVariant& data, const std::optional<ClientError>& error) {
        if (error)
            reply(QVariant(), error->domain());
        else
            reply(data, std::nullopt);
    };
}

} // namespace

ServerPostListSource& ServerPostListSource::shared()
{
    static ServerPostListSource source;
    return source;
}

bool ServerPostListSource::isReachable() const
{
    return Reachability::isReachable();
}

QString ServerPostListSource::ownerServerId() const
{
    const QString id = DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID")).toString();
    return id.isNull() ? QStringLiteral("") : id;
}

QVariantMap ServerPostListSource::cachedPage(const QString& key) const
{
    return PostsCache::shareCache().dicWithKey(key);
}

void ServerPostListSource::storePage(const QVariantMap& page, const QString& key)
{
    PostsCache::shareCache().setDic(page, key);
}

void ServerPostListSource::requestTopicList(QVariantMap parameters, Reply reply)
{
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_list(parameters, forwardTo(std::move(reply)));
}

void ServerPostListSource::requestTopicDelete(QVariantMap parameters, Reply reply)
{
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_del(parameters, forwardTo(std::move(reply)));
}

bool ServerPostListSource::isSessionKicked(const QString& failure) const
{
    return failure == SessionKickedMessage;
}
