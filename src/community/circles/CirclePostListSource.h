#pragma once

#include "community/rules/PostListSource.h"

#include <functional>
#include <memory>

// The app behind a circle's post lists: the network, the owner, his cached first pages, and the
// server's topic list, or, for a circle's own feed, the circle index whose pages carry the
// circle itself beside its topics.
class CirclePostListSource : public PostListSource
{
public:
    enum class Path { TopicList, CircleIndex };

    explicit CirclePostListSource(Path path) : m_path(path) {}

    // Told of every first page that reaches the list, stored or from the server.
    void setFirstPageSeen(std::function<void(const QVariantMap& page)> seen) { m_firstPageSeen = std::move(seen); }

    bool isReachable() const override;
    QString ownerServerId() const override;
    QVariantMap cachedPage(const QString& key) const override;
    void storePage(const QVariantMap& page, const QString& key) override;
    void requestTopicList(QVariantMap parameters, Reply reply) override;
    void requestTopicDelete(QVariantMap parameters, Reply reply) override;
    bool isSessionKicked(const QString& failure) const override;

private:
    Path m_path;
    std::function<void(const QVariantMap&)> m_firstPageSeen;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
