#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class DevServerDatabase;
class JsonText;
struct DevServerContext;

// The post dictionaries of a page of posts as the app reads them (each with its pictures, likers,
// review threads, counts and the viewer's marks), read with seven statements for the whole page
// rather than a dozen for each post, and written straight as JSON text. Each statement walks the
// page's ids in order, so that its rows come post by post and say by their place on the page
// which post they belong to: what a page reads lands in a few flat lists, read once.
class PostDictionaries
{
public:
    // Pictures are read back as the context's addresses; without one, as stored.
    PostDictionaries(DevServerDatabase& database, const DevServerContext* context);

    // The JSON array of one dictionary per id, in order; an empty one for a post that is gone.
    void write(JsonText& json, const QList<qint64>& topicIds, qint64 viewerId);
    QByteArray write(const QList<qint64>& topicIds, qint64 viewerId);
    // The same as objects.
    QList<QJsonObject> build(const QList<qint64>& topicIds, qint64 viewerId);
    // The statements a page runs, each with a name, for a check of the plans SQLite makes of them.
    static std::vector<std::pair<const char*, QString>> statements();

private:
    // Where some of a list's items lie.
    struct Span
    {
        int first = 0;
        int count = 0;
    };
    // A text kept in m_texts.
    struct Text
    {
        int at = 0;
        int size = 0;
    };
    struct Post
    {
        bool found = false;
        qint64 id = 0, clubId = 0, essence = 0, hot = 0, top = 0, topicType = 0, authorId = 0;
        Text clubName, content, createdAt, measurementId, updatedAt, authorName;
        int collects = 0;
        bool collected = false;
        Span likers;    // in m_likers
        Span reviews;   // in m_reviews
        Span pictures;  // in m_pictures
    };
    struct Review
    {
        qint64 id = 0, reId = 0, reIdSecond = 0, userId = 0, topicTo = 0;
        Text content, createdAt;
        Span pictures;  // in m_pictures
    };
    struct Person
    {
        Text name;
        int role = 0;
        bool profiled = false;
        QByteArray avatar;  // the address of his head picture
        int gender = 1;
    };

    void readPosts(const QString& ids, qint64 viewerId);
    void readReviews(const QString& ids);
    // The people the posts name: their authors, reviewers and those the reviews answer, and the
    // likers, who show their names alone.
    void readPeople();
    // Opens the span at `index`, or adds that item to it.
    static void extend(Span& span, int index);
    Text keep(QByteArrayView text);
    QByteArrayView textOf(Text text) const { return QByteArrayView(m_texts.data() + text.at, text.size); }
    QByteArray address(QByteArrayView stored) const;
    const Person& personOf(qint64 userId) const;

    void writePost(JsonText& json, const Post& post, qint64 viewerId) const;
    void writePictures(JsonText& json, Span span) const;
    void writeReview(JsonText& json, const Review& review) const;

    DevServerDatabase& m_database;
    const DevServerContext* m_context;
    QByteArray m_filesAddress;           // where a stored picture's key is read back, or empty
    std::vector<Post> m_posts;           // by place on the page
    std::vector<qint64> m_likers;        // post after post, first liker first
    std::vector<Review> m_reviews;       // post after post, oldest first
    std::vector<QByteArray> m_pictures;  // the posts' and the reviews', each in order
    std::string m_texts;                 // the texts read, back to back
    QHash<qint64, Person> m_people;
};
