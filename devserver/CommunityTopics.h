#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class DevServerDatabase;
class JsonText;
struct DevServerContext;

// The community's posts (topics): their pictures, their reviews in threads (a comment and the
// replies to it), who liked and who collected them, and the post dictionary the app reads, as
// one viewer sees it. The routes of every community area keep their posts here.
class CommunityTopics
{
public:
    // Pictures are read back as the addresses of the context's server.
    explicit CommunityTopics(DevServerContext& context);
    // Pictures are read back as stored.
    explicit CommunityTopics(DevServerDatabase& database) : m_database(database) {}

    struct NewTopic {
        qint64 clubId = 0;
        qint64 authorId = 0;
        // Read from the author's profile when empty.
        QString authorName;
        QString content;
        QStringList pictures;  // keys of the stored large pictures; the thumbnails are the same
        int topicType = 0;     // 1: shares a measurement
        QString measurementId;
    };
    struct NewReview {
        qint64 topicId = 0;
        qint64 userId = 0;
        QString content;
        QStringList pictures;
        qint64 topicTo = 0;    // 0 a comment on the post, else the user answered
        qint64 reId = 0;       // the comment a reply belongs to
        qint64 reIdSecond = 0; // the review a reply answers
    };
    // Which posts a list holds, newest activity first; every filter set must hold.
    struct Query {
        std::optional<qint64> clubId;
        std::optional<qint64> authorId;
        std::optional<qint64> collectedBy;
        std::optional<qint64> reviewedBy;
        // Posts of circles this user is a member of.
        std::optional<qint64> memberOf;
        // Only posts this user may see: a circle that is not public shows its posts to its
        // members and their authors only.
        std::optional<qint64> visibleTo;
        std::optional<QList<qint64>> authorsIn;
        bool essenceOnly = false;
        bool hotOnly = false;
        bool pinnedFirst = false;
        // Only posts updated before this "yyyy-MM-dd HH:mm:ss" stamp (a page after the first).
        QString updatedBefore;
        // The posts passed over before the first the list holds: a numbered page's place.
        int skip = 0;
        int limit = 20;
    };
    // The most posts a page takes beyond its size to end with the last of its second.
    static constexpr int mostOfOneSecond = 1000;

    // 0 when the database refused.
    qint64 addTopic(const NewTopic& topic);
    qint64 addReview(const NewReview& review);
    bool exists(qint64 topicId);
    // 0 when there is no such post.
    qint64 authorOf(qint64 topicId);
    std::optional<qint64> clubOf(qint64 topicId);
    bool remove(qint64 topicId);
    // Within the caller's transaction: the posts chosen by `condition` (on community_topics,
    // with its `arguments`) and all that hangs on them: pictures, reviews with theirs, likes,
    // collects and the notices that point at them. Stored pictures nothing else names are no
    // longer served; their keys are added to `forgottenFiles`, whose files the caller removes once
    // the transaction is committed (FileStore::removeForgotten).
    static bool removeWhere(DevServerDatabase& database, const QString& condition, const QVariantList& arguments,
                            QStringList* forgottenFiles = nullptr);
    // False when the post is gone. Marking twice or taking back a missing mark changes nothing.
    bool setLiked(qint64 topicId, qint64 userId, bool liked);
    bool setCollected(qint64 topicId, qint64 userId, bool collected);
    // Marks for the boards and lists.
    bool setMarks(qint64 topicId, int hot, int essence, int top);

    QList<qint64> topicIds(const Query& query);
    // The posts the viewer may see with the most likes, most first.
    QList<qint64> mostLiked(qint64 viewerId, int limit);
    // The post as the app reads it, with the viewer's like and collect flags and all review
    // threads; empty when the post is gone.
    QJsonObject postDictionary(qint64 topicId, qint64 viewerId);
    // The dictionaries of a page of posts, in order, written as a JSON array (PostDictionaries).
    QByteArray postListJson(const QList<qint64>& topicIds, qint64 viewerId);
    // The same written into an answer being written.
    void writePostList(JsonText& json, const QList<qint64>& topicIds, qint64 viewerId);
    static QString now();

private:
    // Where a list's posts come from: the posts of every public circle, of some circles, and of
    // an author wherever he wrote them.
    struct Sources
    {
        bool publicCircles = false;
        QList<qint64> circles;
        std::optional<qint64> author;
    };
    // Every post the user may see: the public circles, the circles not public he is in and his own.
    Sources seenBy(qint64 userId);
    QList<qint64> memberCircles(qint64 userId);
    // Where a page read so far ends: the rest of its last post's second comes after it.
    struct SecondsRest
    {
        QString second;
        qint64 idBelow = 0;
    };
    QList<qint64> pageOf(const Query& query, int limit, const std::optional<SecondsRest>& rest);
    // The newest posts of the sources, merged from each one's own newest along its index: a page
    // costs the sources and what it shows, however many posts and circles the sources leave out.
    QList<qint64> newestOf(const Sources& sources, const QString& updatedBefore, int limit,
                           const std::optional<SecondsRest>& rest);
    // The same, most liked first.
    QList<qint64> mostLikedOf(const Sources& sources, int limit);
    // Puts the user's row in or out of a mark table and keeps the post's count with it.
    bool setMarked(const QString& table, const QString& countColumn, qint64 topicId, qint64 userId, bool on);
    // The account name and role of a user, an expert or a circle's account.
    QString nameOf(qint64 userId);
    int roleOf(qint64 userId);

    DevServerDatabase& m_database;
    const DevServerContext* m_context = nullptr;
};
