#include "community/circles/CirclePostListSource.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "community/circles/CircleOwner.h"
#include "store/PostsCache.h"

namespace {

// `alive` goes with the source: a reply to a list that is gone reaches no screen.
ClientCompletionBlock passOn(PostListSource::Reply reply, std::function<void(const QVariantMap&)> firstPage,
                             std::weak_ptr<int> alive)
{
    return [reply = std::move(reply), firstPage = std::move(firstPage), alive](const QVariant& data,
                                                                             const std::optional<ClientError>& error) {
        if (alive.expired())
            return;
        if (error) {
            reply(QVariant(), error->domain());
            return;
        }
        if (firstPage && data.typeId() == QMetaType::QVariantMap)
            firstPage(data.toMap());
        reply(data, std::nullopt);
    };
}

} // namespace

bool CirclePostListSource::isReachable() const
{
    return QuenvarClientForZazAzozuv::isReachable();
}

QString CirclePostListSource::ownerServerId() const
{
    return CircleOwner::serverId();
}

QVariantMap CirclePostListSource::cachedPage(const QString& key) const
{
    const QVariantMap page = PostsCache::shareCache().dicWithKey(key);
    if (!page.isEmpty() && m_firstPageSeen)
        m_firstPageSeen(page);
    return page;
}

void CirclePostListSource::storePage(const QVariantMap& page, const QString& key)
{
    PostsCache::shareCache().setDic(page, key);
}

void CirclePostListSource::requestTopicList(QVariantMap parameters, Reply reply)
{
    QuenvarClientForZazAzozuv* client = QuenvarClientForZazAzozuv::sharedClient();
    if (m_path == Path::TopicList) {
        client->zazAzozuv_topic_list(parameters, passOn(std::move(reply), nullptr, m_alive));
        return;
    }
    // The circle index names its list by "request_flag" where the topic list has "topic_class".
    parameters.insert(QStringLiteral("request_flag"), parameters.take(QStringLiteral("topic_class")));
    const bool firstPage = parameters.contains(QStringLiteral("page"));
    client->zazAzozuv_club_expert_index(parameters, passOn(std::move(reply), firstPage ? m_firstPageSeen : nullptr, m_alive));
}

void CirclePostListSource::requestTopicDelete(QVariantMap parameters, Reply reply)
{
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_del(parameters, passOn(std::move(reply), nullptr, m_alive));
}

bool CirclePostListSource::isSessionKicked(const QString& failure) const
{
    return failure == SessionKickedMessage;
}
