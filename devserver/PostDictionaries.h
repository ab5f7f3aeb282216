#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

class DevServerDatabase;
struct DevServerContext;

// The post dictionaries of a page of posts as the app reads them (each with its pictures, likers,
// review threads, counts and the viewer's marks), read with a dozen queries for the whole page
// rather than a dozen for each post.
class PostDictionaries
{
public:
    // Pictures are read back as the context's addresses; without one, as stored.
    PostDictionaries(DevServerDatabase& database, const DevServerContext* context)
        : m_database(database), m_context(context)
    {
    }

    // One dictionary per id, in order; an empty one for a post that is gone.
    QList<QJsonObject> build(const QList<qint64>& topicIds, qint64 viewerId);

private:
    // "?, ?, ?" for `count` values.
    static QString markers(qsizetype count);
    QList<QVariantMap> rowsOf(const QString& sqlWithMarkers, const QVariantList& ids, const QVariantList& before = {});
    // The account names and roles of every user the page names, as nameOf and roleOf read them.
    void readPeople(const QVariantList& userIds);
    // A post's author as its row shows him: his own head picture and gender where he has a
    // profile; the server's own authors have neither.
    QJsonObject authorInfo(qint64 authorId, const QString& shownName) const;
    QJsonObject reviewDictionary(const QVariantMap& row) const;
    QJsonArray pictureList(const QList<QVariantMap>& rows) const;

    DevServerDatabase& m_database;
    const DevServerContext* m_context;
    QHash<qint64, QString> m_names;
    QHash<qint64, int> m_roles;
    struct Profile
    {
        QString avatar;
        int gender = 1;
    };
    QHash<qint64, Profile> m_profiles;
    QHash<qint64, QList<QVariantMap>> m_reviewPictures;  // by review id, in order
};
