#pragma once

#include "community/rules/PostListSource.h"

#include <QHash>
#include <QList>

// A post list's app seen from a test: a switch for the network, an owner, a cache and the
// requests sent, each answered by the test when it likes.
class FakePostListSource : public PostListSource
{
public:
    struct Sent {
        QString path;
        QVariantMap parameters;
        Reply reply;
    };

    bool reachable = true;
    QString owner = QStringLiteral("1024");
    QHash<QString, QVariantMap> cache;
    QList<Sent> sent;

    bool isReachable() const override { return reachable; }
    QString ownerServerId() const override { return owner; }
    QVariantMap cachedPage(const QString& key) const override { return cache.value(key); }
    void storePage(const QVariantMap& page, const QString& key) override { cache.insert(key, page); }
    void requestTopicList(QVariantMap parameters, Reply reply) override
    {
        sent << Sent{QStringLiteral("topic_list"), parameters, std::move(reply)};
    }
    void requestTopicDelete(QVariantMap parameters, Reply reply) override
    {
        sent << Sent{QStringLiteral("topic_del"), parameters, std::move(reply)};
    }
    bool isSessionKicked(const QString& failure) const override { return failure == kickedText(); }

    static QString kickedText() { return QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！"); }

    // Answers the oldest request not answered yet.
    void answer(const QVariant& data) { takeOldest().reply(data, std::nullopt); }
    void fail(const QString& text) { takeOldest().reply(QVariant(), text); }

    static QVariantMap topic(const QString& id, const QString& updatedAt = QStringLiteral("2026-12-14 09:00:00"))
    {
        return {{"topic_id", id}, {"content", "post " + id}, {"updated_at", updatedAt}, {"club_name", "跑步"}};
    }
    static QVariantMap page(const QList<QVariantMap>& topics, const QVariant& pageNumber = 1)
    {
        QVariantList list;
        for (const QVariantMap& t : topics)
            list << t;
        QVariantMap data{{"topic_list", list}};
        if (pageNumber.isValid())
            data.insert("page", pageNumber);
        return data;
    }

private:
    Sent takeOldest()
    {
        for (int i = 0; i < sent.size(); ++i) {
            if (sent.at(i).reply) {
                Sent s = sent.at(i);
                sent[i].reply = nullptr;
                return s;
            }
        }
        return Sent{QString(), {}, [](const QVariant&, const std::optional<QString>&) {}};
    }
};
