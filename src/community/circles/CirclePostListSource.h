#pragma once

#include "community/rules/PostListSource.h"

#include <memory>

// The app behind a circle's own feed: as every post list's, except that its pages come from the
// circle index, whose pages carry the circle itself beside its topics.
class CirclePostListSource : public PostListSource
{
public:
    bool isReachable() const override;
    QString ownerServerId() const override;
    QVariantMap cachedPage(const QString& key) const override;
    void storePage(const QVariantMap& page, const QString& key) override;
    void requestTopicList(QVariantMap parameters, Reply reply) override;
    void requestTopicDelete(QVariantMap parameters, Reply reply) override;
    bool isSessionKicked(const QString& failure) const override;

private:
    // Goes with the source: a reply to a feed that is gone reaches no screen.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
