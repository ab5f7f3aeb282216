#include "community/circles/CirclePostListSource.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/posts/ServerPostListSource.h"

bool CirclePostListSource::isReachable() const
{
    return ServerPostListSource::shared().isReachable();
}

QString CirclePostListSource::ownerServerId() const
{
    return ServerPostListSource::shared().ownerServerId();
}

QVariantMap CirclePostListSource::cachedPage(const QString& key) const
{
    return ServerPostListSource::shared().cachedPage(key);
}

void CirclePostListSource::storePage(const QVariantMap& page, const QString& key)
{
    ServerPostListSource::shared().storePage(page, key);
}

void CirclePostListSource::requestTopicList(QVariantMap parameters, Reply reply)
{
    // The circle index names its list by "request_flag" where the topic list has "topic_class".
    parameters.insert(QStringLiteral("request_flag"), parameters.take(QStringLiteral("topic_class")));
    std::weak_ptr<int> alive = m_alive;
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_club_expert_index(
        parameters, [reply = std::move(reply), alive](const QVariant& data, const std::optional<ClientError>& error) {
            if (alive.expired())
                return;
            if (error) {
                reply(QVariant(), error->domain());
                return;
            }
            reply(data, std::nullopt);
        });
}

void CirclePostListSource::requestTopicDelete(QVariantMap parameters, Reply reply)
{
    ServerPostListSource::shared().requestTopicDelete(std::move(parameters), std::move(reply));
}

bool CirclePostListSource::isSessionKicked(const QString& failure) const
{
    return ServerPostListSource::shared().isSessionKicked(failure);
}
