#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// What a list of posts needs of the app: the network's state, the account owner, the cache of
// first pages and the server's topic paths. Replies come back on the main thread; a failure
// carries the error's text (the session-kicked text among them).
class PostListSource
{
public:
    using Reply = std::function<void(const QVariant& data, const std::optional<QString>& failure)>;

    virtual ~PostListSource() = default;
    virtual bool isReachable() const = 0;
    virtual QString ownerServerId() const = 0;
    // Empty when nothing is kept under the key for the signed-in account.
    virtual QVariantMap cachedPage(const QString& key) const = 0;
    virtual void storePage(const QVariantMap& page, const QString& key) = 0;
    virtual void requestTopicList(QVariantMap parameters, Reply reply) = 0;
    virtual void requestTopicDelete(QVariantMap parameters, Reply reply) = 0;
    // The text of a session taken over on another device.
    virtual bool isSessionKicked(const QString& failure) const = 0;
};
