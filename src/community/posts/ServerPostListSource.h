#pragma once

#include "community/rules/PostListSource.h"

// The lists' app: the network's state, the signed-in owner, the post cache and the community
// client's topic paths.
class ServerPostListSource : public PostListSource
{
public:
    // The one source every list shares.
    static ServerPostListSource& shared();

    bool isReachable() const override;
    QString ownerServerId() const override;
    QVariantMap cachedPage(const QString& key) const override;
    void storePage(const QVariantMap& page, const QString& key) override;
    void requestTopicList(QVariantMap parameters, Reply reply) override;
    void requestTopicDelete(QVariantMap parameters, Reply reply) override;
    bool isSessionKicked(const QString& failure) const override;
};
