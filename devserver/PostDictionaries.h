#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

class DevServerDatabase;
class JsonText;
struct DevServerContext;

// The post dictionaries of a page of posts as the app reads them (each with its pictures, likers,
// review threads, counts and the viewer's marks), read with ten queries for the whole page
// rather than a dozen for each post, and written straight as JSON text.
class PostDictionaries
{
public:
    // Pictures are read back as the context's addresses; without one, as stored.
    PostDictionaries(DevServerDatabase& database, const DevServerContext* context)
        : m_database(database), m_context(context)
    {
    }

    // The JSON array of one dictionary per id, in order; an empty one for a post that is gone.
    QByteArray write(const QList<qint64>& topicIds, qint64 viewerId);
    // The same as objects.
    QList<QJsonObject> build(const QList<qint64>& topicIds, qint64 viewerId);

private:
    struct Topic
    {
        qint64 clubId = 0, authorId = 0, hot = 0, essence = 0, top = 0, topicType = 0;
        QByteArray authorName, content, measurementId, createdAt, updatedAt;
    };
    struct Review
    {
        qint64 id = 0, reId = 0, reIdSecond = 0, userId = 0, topicTo = 0;
        QByteArray content, createdAt;
    };
    struct Person
    {
        QByteArray name;
        int role = 0;
        bool profiled = false;
        QByteArray avatar;  // the address of his head picture
        int gender = 1;
    };
    struct Marks
    {
        qint64 collects = 0;
        bool collected = false;
    };

    void read(const QVariantList& topicIds, qint64 viewerId);
    // The account names, roles and profiles of every user the page names, and the circles' names.
    void readPeople(const QVariantList& userIds, const QVariantList& clubIds);
    // The addresses of pictures by what they belong to (the first column), in order.
    void readPictures(const QString& sql, const QVariantList& topicIds, QHash<qint64, QList<QByteArray>>& addresses);
    QByteArray address(QByteArrayView stored) const;
    const Person& personOf(qint64 userId) const;

    void writePost(JsonText& json, qint64 topicId, qint64 viewerId) const;
    void writePictures(JsonText& json, const QList<QByteArray>& addresses) const;
    void writeReview(JsonText& json, const Review& review) const;
    void writeAuthor(JsonText& json, qint64 authorId, const QByteArray& shownName) const;

    DevServerDatabase& m_database;
    const DevServerContext* m_context;
    QHash<qint64, Topic> m_topics;
    QHash<qint64, QList<QByteArray>> m_pictures;        // by post, in order
    QHash<qint64, QList<qint64>> m_likers;              // by post, first liker first
    QHash<qint64, QList<Review>> m_reviews;             // by post, oldest first
    QHash<qint64, QList<QByteArray>> m_reviewPictures;  // by review, in order
    QHash<qint64, Marks> m_marks;                       // by post
    QHash<qint64, Person> m_people;
    QHash<qint64, QByteArray> m_clubNames;
};
