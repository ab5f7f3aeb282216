#include "DevServerFixture.h"

#include "CommunityTopics.h"
#include "DevServerAdmin.h"
#include "DevServerDatabase.h"

#include <QDateTime>
#include <QSet>

#include <functional>

#include <algorithm>

namespace {

using PostFields = QList<QPair<QString, QString>>;

class PostListRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        a = member(QStringLiteral("13800000041"));
        b = member(QStringLiteral("13800000042"));
        c = member(QStringLiteral("13800000043"));
        side = std::make_unique<DevServerDatabase>(folder.path());
        QString error;
        ASSERT_TRUE(side->open(&error)) << error.toStdString();
        topics = std::make_unique<CommunityTopics>(*side);
    }

    qint64 publish(const DevServerMember& author, const QString& content, qint64 club = 9101, QStringList pictures = {})
    {
        CommunityTopics::NewTopic topic;
        topic.clubId = club;
        topic.authorId = author.id;
        topic.content = content;
        topic.pictures = pictures;
        const qint64 id = topics->addTopic(topic);
        EXPECT_NE(id, 0);
        return id;
    }
    // Makes the posts' order plain: later ids were changed later.
    void stamp(qint64 topicId, const QString& updatedAt)
    {
        ASSERT_TRUE(side->execute(QStringLiteral("UPDATE community_topics SET updated_at = ? WHERE id = ?"), {updatedAt, topicId}));
    }

    ApiReply list(const DevServerMember& viewer, const PostFields& fields)
    {
        return get(QStringLiteral("v5/healths/topic_list.json"),
                   PostFields{{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(viewer.id)}} + fields);
    }
    static QStringList contents(const ApiReply& reply)
    {
        QStringList shown;
        for (const QVariant& topic : data(reply).value("topic_list").toList())
            shown << topic.toMap().value("content").toString();
        return shown;
    }
    ApiReply mark(const QString& path, const DevServerMember& viewer, qint64 topicId, const QString& flag)
    {
        return post(path, {{"terminal_user_session_key", viewer.key}, {"user_id", QString::number(viewer.id)},
                           {"topic_id", QString::number(topicId)}, {"request_flag", flag}});
    }
    void befriend(const DevServerMember& from, const DevServerMember& to, const QString& topicsOpen = "1")
    {
        const PostFields flags{{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", topicsOpen}, {"my_notice", "1"},
                               {"my_attention", "1"}};
        const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                    PostFields{{"terminal_user_session_key", from.key},
                                               {"request_account_name", to.login}, {"group_flag", "2"}} + flags);
        ASSERT_TRUE(envelope(asked).isSuccess()) << asked.body().toStdString();
        const ApiReply agreed = post(QStringLiteral("v5/healths/user_request_check.json"),
                                     PostFields{{"terminal_user_session_key", to.key},
                                                {"id", data(asked).value(QStringLiteral("id")).toString()},
                                                {"request_flag", "1"}} + flags);
        ASSERT_TRUE(envelope(agreed).isSuccess()) << agreed.body().toStdString();
    }

    DevServerMember a, b, c;
    std::unique_ptr<DevServerDatabase> side;
    std::unique_ptr<CommunityTopics> topics;
};

} // namespace

TEST_F(PostListRoutesTest, EachTopicClassListsItsPostsForWhomTheRelationsAllow)
{
    const qint64 first = publish(a, "a one");
    const qint64 second = publish(a, "a two", 9102);
    publish(c, "c one");
    stamp(first, "2026-12-01 08:00:00");
    stamp(second, "2026-12-02 08:00:00");
    befriend(b, a);

    EXPECT_EQ(contents(list(b, {{"topic_class", "friend"}, {"page", "1"}})), QStringList({"a two", "a one"}));
    EXPECT_EQ(contents(list(a, {{"topic_class", "my_topic"}, {"page", "1"}})), QStringList({"a two", "a one"}));
    EXPECT_EQ(contents(list(b, {{"topic_class", "user_topic"}, {"view_id", QString::number(a.id)}})),
              QStringList({"a two", "a one"}));
    // Nobody unrelated reads a user's posts page, nor a friend he keeps his topics from.
    EXPECT_EQ(list(c, {{"topic_class", "user_topic"}, {"view_id", QString::number(a.id)}}).code(), ApiReply::Forbidden);
    befriend(c, a, "0");
    EXPECT_EQ(list(c, {{"topic_class", "user_topic"}, {"view_id", QString::number(a.id)}}).code(), ApiReply::Forbidden);
    EXPECT_TRUE(contents(list(c, {{"topic_class", "friend"}})).isEmpty());
    EXPECT_EQ(contents(list(c, {{"topic_class", "bbs"}, {"club_id", "9102"}})), QStringList({"a two"}));
    // Another account's user id is refused, as everywhere.
    EXPECT_EQ(get(QStringLiteral("v5/healths/topic_list.json"), {{"terminal_user_session_key", c.key},
                                                                {"user_id", QString::number(a.id)},
                                                                {"topic_class", "my_topic"}})
                  .code(),
              ApiReply::Forbidden);
    const QVariantMap page = data(list(a, {{"topic_class", "my_topic"}, {"page", "1"}}));
    EXPECT_EQ(page.value("page").toInt(), 1);
}

// The friends' news of each viewer: the posts of the accounts related to him that opened their
// topics to him, never his own, an unrelated author's or one who keeps his topics from him.
TEST_F(PostListRoutesTest, TheFriendsNewsHoldsTheAuthorsWhoOpenedTheirTopicsToTheViewer)
{
    const DevServerMember d = member(QStringLiteral("13800000044"));
    for (const DevServerMember* author : std::initializer_list<const DevServerMember*>{&a, &b, &c, &d})
        publish(*author, author->login);
    befriend(b, a);
    befriend(c, a, "0");
    befriend(d, b);
    struct Case {
        const DevServerMember* viewer;
        QStringList shown;
    };
    for (const Case& seen : {Case{&a, {b.login}}, Case{&b, {d.login, a.login}}, Case{&c, {}}, Case{&d, {b.login}}}) {
        SCOPED_TRACE(seen.viewer->login.toStdString());
        QStringList shown = contents(list(*seen.viewer, {{"topic_class", "friend"}}));
        std::sort(shown.begin(), shown.end());
        QStringList expected = seen.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(PostListRoutesTest, PagesFollowTheLastUpdateTimeAndTheBoardPinsFirst)
{
    const qint64 old = publish(a, "old");
    const qint64 mid = publish(a, "mid");
    const qint64 pinned = publish(a, "pinned");
    stamp(old, "2026-12-01 08:00:00");
    stamp(mid, "2026-12-02 08:00:00");
    stamp(pinned, "2026-11-01 08:00:00");
    ASSERT_TRUE(topics->setMarks(pinned, 0, 0, 1));

    EXPECT_EQ(contents(list(a, {{"topic_class", "bbs"}, {"club_id", "9101"}, {"page", "1"}})),
              QStringList({"pinned", "mid", "old"}));
    EXPECT_EQ(contents(list(a, {{"topic_class", "bbs"}, {"club_id", "9101"}, {"last_update_time", "2026-12-02 08:00:00"}})),
              QStringList({"old"}));
    EXPECT_EQ(contents(list(a, {{"topic_class", "my_topic"}, {"last_update_time", "2026-12-01 08:00:00"}})),
              QStringList({"pinned"}));

    struct Case {
        PostFields fields;
        int code;
    };
    for (const Case& refused : {Case{{{"topic_class", "everything"}}, ApiReply::MalformedRequest},
                                Case{{{"topic_class", "bbs"}}, ApiReply::MalformedRequest},
                                Case{{{"topic_class", "club_essence"}, {"club_id", "x"}}, ApiReply::MalformedRequest},
                                Case{{{"topic_class", "my_topic"}, {"last_update_time", "yesterday"}}, ApiReply::MalformedRequest},
                                Case{{}, ApiReply::MissingField}})
        EXPECT_EQ(list(a, refused.fields).code(), refused.code);
}

TEST_F(PostListRoutesTest, LikesAndCollectsAreTheViewersOwn)
{
    const qint64 id = publish(a, "nice");
    const QString like = QStringLiteral("v5/healths/topic_like.json");
    const QString collect = QStringLiteral("v5/healths/topic_collect.json");
    ASSERT_TRUE(envelope(mark(like, b, id, "1")).isSuccess());
    ASSERT_TRUE(envelope(mark(like, b, id, "1")).isSuccess());  // twice counts once
    ASSERT_TRUE(envelope(mark(collect, b, id, "1")).isSuccess());

    const QJsonObject seenByB = topics->postDictionary(id, b.id);
    EXPECT_EQ(seenByB.value("like_count").toInt(), 1);
    EXPECT_EQ(seenByB.value("like_flag").toInt(), 1);
    EXPECT_EQ(seenByB.value("collect_flag").toInt(), 1);
    EXPECT_EQ(seenByB.value("like_list").toArray().at(0).toObject().value("account_name").toString(), "小明");
    EXPECT_EQ(topics->postDictionary(id, c.id).value("like_flag").toInt(), 0);
    EXPECT_EQ(contents(list(b, {{"topic_class", "my_collect"}})), QStringList({"nice"}));
    EXPECT_TRUE(contents(list(c, {{"topic_class", "my_collect"}})).isEmpty());

    ASSERT_TRUE(envelope(mark(like, b, id, "0")).isSuccess());
    ASSERT_TRUE(envelope(mark(collect, b, id, "0")).isSuccess());
    EXPECT_EQ(topics->postDictionary(id, b.id).value("like_count").toInt(), 0);
    EXPECT_TRUE(contents(list(b, {{"topic_class", "my_collect"}})).isEmpty());

    EXPECT_EQ(mark(like, b, id, "2").code(), ApiReply::MalformedRequest);
    const ApiReply gone = mark(collect, b, 424242, "1");
    EXPECT_EQ(gone.code(), ApiReply::MalformedRequest);
    EXPECT_EQ(envelope(gone).refusalText(), "该话题已不存在！");
}

TEST_F(PostListRoutesTest, OnlyTheAuthorDeletesAndTheReviewsGoInThreads)
{
    const qint64 id = publish(a, "mine", 9101, {"http://127.0.0.1:9/files/p1.png"});
    CommunityTopics::NewReview comment;
    comment.topicId = id;
    comment.userId = b.id;
    comment.content = "好";
    const qint64 commentId = topics->addReview(comment);
    CommunityTopics::NewReview reply = comment;
    reply.userId = a.id;
    reply.content = "谢谢";
    reply.topicTo = b.id;
    reply.reId = commentId;
    reply.reIdSecond = commentId;
    ASSERT_NE(topics->addReview(reply), 0);

    const QJsonObject shown = topics->postDictionary(id, a.id);
    EXPECT_EQ(shown.value("review_count").toInt(), 2);
    EXPECT_EQ(shown.value("img_list").toArray().size(), 1);
    const QJsonArray threads = shown.value("review_list").toArray();
    ASSERT_EQ(threads.size(), 1);
    ASSERT_EQ(threads.at(0).toArray().size(), 2);
    EXPECT_EQ(threads.at(0).toArray().at(1).toObject().value("topic_to_name").toString(), "小明");
    EXPECT_EQ(contents(list(b, {{"topic_class", "my_comment"}})), QStringList({"mine"}));

    const auto remove = [&](const DevServerMember& who) {
        return post(QStringLiteral("v5/healths/topic_del.json"), {{"terminal_user_session_key", who.key},
                                                                 {"user_id", QString::number(who.id)},
                                                                 {"topic_id", QString::number(id)},
                                                                 {"page", "1"}});
    };
    EXPECT_EQ(remove(b).code(), ApiReply::Forbidden);
    EXPECT_TRUE(topics->exists(id));
    EXPECT_TRUE(envelope(remove(a)).isSuccess());
    EXPECT_FALSE(topics->exists(id));
    EXPECT_TRUE(contents(list(b, {{"topic_class", "my_comment"}})).isEmpty());
}

TEST_F(PostListRoutesTest, ADeletedPostsPicturesGoWithItUnlessAnotherRowNamesThem)
{
    const auto asMember = [this](const DevServerMember& who, const char* path, const PostFields& fields) {
        return post(QString::fromLatin1(path),
                    PostFields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}} + fields);
    };
    // A's post with two pictures, one of them also in A's other post; B's comment with one.
    const QString own = storedPicture(a), shared = storedPicture(a), commented = storedPicture(b);
    const ApiReply posted = asMember(a, "v5/healths/topic_save.json", {{"club_id", "9101"}, {"content", "两张"}, {"img_list", own + ',' + shared}});
    ASSERT_TRUE(envelope(posted).isSuccess()) << posted.body().toStdString();
    const QString topicId = data(posted).value("topic_id").toString();
    ASSERT_TRUE(envelope(asMember(a, "v5/healths/topic_save.json", {{"club_id", "9101"}, {"content", "又一张"}, {"img_list", shared}}))
                    .isSuccess());
    ASSERT_TRUE(envelope(asMember(b, "v5/healths/re_topic_save.json", {{"topic_id", topicId}, {"content", "好看"}, {"img_list", commented}}))
                    .isSuccess());
    for (const QString& key : {own, shared, commented})
        ASSERT_TRUE(isServed(key) && isKept(key)) << key.toStdString();

    ASSERT_TRUE(envelope(asMember(a, "v5/healths/topic_del.json", {{"topic_id", topicId}})).isSuccess());

    for (const QString& key : {own, commented}) {
        EXPECT_FALSE(isServed(key)) << key.toStdString();
        EXPECT_FALSE(isKept(key)) << key.toStdString();
    }
    EXPECT_TRUE(isServed(shared) && isKept(shared)) << "the other post still shows it";
}

TEST_F(PostListRoutesTest, EveryListIsWrittenInTheOneFormTheJsonWriterGives)
{
    // Texts that need escapes or several UTF-8 bytes, pictures, likes, collects, a thread with a
    // reply, an author with a head picture and one without a profile.
    ASSERT_TRUE(side->execute(QStringLiteral("UPDATE profiles SET avatar = 'heads/a.png', gender = '0' WHERE user_id = ?"), {a.id}));
    const qint64 quoted = publish(a, QStringLiteral("引号\"与反斜杠\\，第一行\n第二行\t缩进\r\x01结束 😀"), 9101,
                                  {"http://127.0.0.1:9/files/p1.png", "pictures/p2.png"});
    const qint64 plain = publish(b, QStringLiteral("plain </script> & 'single'"));
    const qint64 bare = publish(c, QString());
    ASSERT_TRUE(side->execute(QStringLiteral("DELETE FROM profiles WHERE user_id = ?"), {c.id}));
    CommunityTopics::NewReview comment;
    comment.topicId = quoted;
    comment.userId = b.id;
    comment.content = QStringLiteral("好\"的\"");
    comment.pictures = {"reviews/r1.png"};
    const qint64 commentId = topics->addReview(comment);
    CommunityTopics::NewReview reply = comment;
    reply.userId = a.id;
    reply.content = QStringLiteral("谢谢\n");
    reply.pictures = {};
    reply.topicTo = b.id;
    reply.reId = commentId;
    reply.reIdSecond = commentId;
    ASSERT_NE(topics->addReview(reply), 0);
    ASSERT_TRUE(topics->setLiked(quoted, b.id, true));
    ASSERT_TRUE(topics->setLiked(quoted, c.id, true));
    ASSERT_TRUE(topics->setLiked(plain, a.id, true));
    ASSERT_TRUE(topics->setCollected(quoted, a.id, true));
    ASSERT_TRUE(topics->setCollected(bare, b.id, true));
    int second = 0;
    for (const qint64 id : {quoted, plain, bare})
        stamp(id, QStringLiteral("2026-03-01 08:00:%1").arg(++second, 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(side->execute(QStringLiteral("UPDATE community_topics SET created_at = '2026-03-01 07:00:00'")));
    ASSERT_TRUE(side->execute(QStringLiteral("UPDATE community_topic_reviews SET created_at = '2026-03-01 09:00:00'")));

    for (const char* topicClass : {"hot", "my_topic", "my_collect", "my_comment"}) {
        SCOPED_TRACE(topicClass);
        const ApiReply reply = list(a, {{"topic_class", topicClass}});
        EXPECT_TRUE(envelope(reply).isSuccess());
        const QByteArray body = reply.body();
        EXPECT_EQ(body.toStdString(), QJsonDocument::fromJson(body).toJson(QJsonDocument::Compact).toStdString());
    }
    // The circle's feed, the most liked posts and an expert's topics: their few fields around the
    // same posts.
    const PostFields asA{{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)}};
    struct Other {
        const char* what;
        QString path;
        PostFields fields;
        const char* field;  // one of the answer's own fields besides the list
    };
    for (const Other& other : {Other{"the circle's feed", "v5/healths/club_expert_index.json",
                                     {{"view_id", "9101"}, {"request_flag", "club"}}, "club_name"},
                               Other{"the most liked posts", "v5/healths/topic_index.json", {{"topic_class", "hot"}}, nullptr},
                               Other{"an expert's topics", "v5/healths/club_expert_index.json",
                                     {{"view_id", "9501"}, {"page", "1"}}, "account_name"}}) {
        SCOPED_TRACE(other.what);
        const ApiReply reply = get(other.path, asA + other.fields);
        ASSERT_TRUE(envelope(reply).isSuccess()) << reply.body().toStdString();
        const QByteArray body = reply.body();
        EXPECT_EQ(body.toStdString(), QJsonDocument::fromJson(body).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_FALSE(data(reply).value("topic_list").toList().isEmpty());
        if (other.field)
            EXPECT_FALSE(data(reply).value(other.field).toString().isEmpty());
    }
    const QVariantList feed = data(get("v5/healths/club_expert_index.json", asA + PostFields{{"view_id", "9101"}, {"request_flag", "club"}}))
                                  .value("topic_list").toList();
    ASSERT_EQ(feed.size(), 3);
    EXPECT_EQ(feed.last().toMap().value("content").toString(), QStringLiteral("引号\"与反斜杠\\，第一行\n第二行\t缩进\r\x01结束 😀"));

    // What the reader gets back is what was stored.
    const QVariantList hot = data(list(a, {{"topic_class", "hot"}})).value("topic_list").toList();
    const auto shown = std::find_if(hot.cbegin(), hot.cend(), [&](const QVariant& post) {
        return post.toMap().value("topic_id").toLongLong() == quoted;
    });
    ASSERT_NE(shown, hot.cend());
    EXPECT_EQ(shown->toMap().value("content").toString(), QStringLiteral("引号\"与反斜杠\\，第一行\n第二行\t缩进\r\x01结束 😀"));
    const QVariantMap author = shown->toMap().value("user_info").toMap();
    EXPECT_EQ(author.value("avatar").toString(), "http://127.0.0.1:9/files/heads/a.png");
    EXPECT_EQ(author.value("gender").toInt(), 0);
    const auto unprofiled = std::find_if(hot.cbegin(), hot.cend(), [&](const QVariant& post) {
        return post.toMap().value("topic_id").toLongLong() == bare;
    });
    ASSERT_NE(unprofiled, hot.cend());
    EXPECT_EQ(unprofiled->toMap().value("user_info").toMap().value("avatar").toString(), "");
    EXPECT_EQ(unprofiled->toMap().value("user_info").toMap().value("gender").toInt(), 1);
}

// Lists are kept between requests while nothing is written: after each kind of write, made
// through the server or by another connection to its file, every list answers what a server
// that never answered before answers, and the write shows on the lists it touches. Viewers that
// ask with the same fields get their own lists, and an account that may no longer read a list
// is refused, however often it read it before.
TEST_F(PostListRoutesTest, AListReadAgainAfterAnyWriteIsWhatAFreshServerAnswers)
{
    const qint64 ofA = publish(a, "a 的帖子", 9101, {"pictures/a1.png"});
    const qint64 ofB = publish(b, "b 的帖子", 9001);
    const qint64 ofC = publish(c, "c 的帖子", 9102);
    // Newer than the server's own posts, so that they lead the lists; older than any new post.
    const QDateTime now = QDateTime::currentDateTime();
    const auto minutesAgo = [&](int minutes) { return now.addSecs(-60 * minutes).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    stamp(ofA, minutesAgo(30));
    stamp(ofB, minutesAgo(20));
    stamp(ofC, minutesAgo(10));
    ASSERT_TRUE(topics->setLiked(ofA, c.id, true));
    befriend(b, a);
    const auto asMember = [&](const DevServerMember& who, const QString& path, const PostFields& fields) {
        return post(path, PostFields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}} + fields);
    };
    ASSERT_TRUE(envelope(asMember(b, "v5/healths/club_join_exit_save.json",
                                  {{"club_id", "9001"}, {"request_flag", "1"}, {"role_type", "0"}})).isSuccess());

    struct Page {
        const char* name;
        const DevServerMember* key;  // whose session asks
        const DevServerMember* user; // whose user id it names
        PostFields fields;
    };
    const QString aId = QString::number(a.id);
    const std::vector<Page> pages{
        {"a's hot list", &a, &a, {{"topic_class", "hot"}}},
        {"b's hot list", &b, &b, {{"topic_class", "hot"}}},
        {"b's friends' news", &b, &b, {{"topic_class", "friend"}}},
        {"a's page to b", &b, &b, {{"topic_class", "user_topic"}, {"view_id", aId}}},
        {"a's page to c", &c, &c, {{"topic_class", "user_topic"}, {"view_id", aId}}},
        {"b's collects", &b, &b, {{"topic_class", "my_collect"}}},
        {"b's comments", &b, &b, {{"topic_class", "my_comment"}}},
        {"b's circles", &b, &b, {{"topic_class", "member_topic"}}},
        {"a's circles", &a, &a, {{"topic_class", "member_topic"}}},
        {"the board to c", &c, &c, {{"topic_class", "bbs"}, {"club_id", "9101"}}},
        {"a later page of the board", &c, &c, {{"topic_class", "bbs"}, {"club_id", "9101"}, {"last_update_time", minutesAgo(25)}}},
        {"a's own posts", &a, &a, {{"topic_class", "my_topic"}}},
        {"a's own posts asked by c", &c, &a, {{"topic_class", "my_topic"}}},
    };
    const auto query = [&](const Page& page) {
        return form(PostFields{{"terminal_user_session_key", page.key->key}, {"user_id", QString::number(page.user->id)}}
                    + page.fields);
    };
    const auto answerOf = [&](DevServer& from, const Page& page) {
        return from.answer("GET", "/api/v5/healths/topic_list.json?" + query(page), QByteArray(), QByteArray()).body();
    };
    // Each from a server of its own that never answered before.
    const auto freshAnswers = [&] {
        QList<QByteArray> answers;
        for (const Page& page : pages) {
            DevServer fresh(folder.path());
            QString error;
            EXPECT_TRUE(fresh.openData(QStringLiteral("http://127.0.0.1:9/"), &error)) << error.toStdString();
            answers << answerOf(fresh, page);
        }
        return answers;
    };
    const auto review = [&](const DevServerMember& who, qint64 topicId) {
        return asMember(who, "v5/healths/re_topic_save.json", {{"topic_id", QString::number(topicId)}, {"content", "赞"}});
    };

    struct Write {
        const char* what;
        std::function<void()> write;
        std::vector<const char*> changed;  // lists the write must show on
    };
    const std::vector<Write> writes{
        {"a like", [&] { ASSERT_TRUE(envelope(mark("v5/healths/topic_like.json", b, ofA, "1")).isSuccess()); },
         {"a's hot list", "b's hot list", "a's page to b"}},
        {"a collect", [&] { ASSERT_TRUE(envelope(mark("v5/healths/topic_collect.json", b, ofC, "1")).isSuccess()); },
         {"b's collects", "b's hot list"}},
        {"a like taken back", [&] { ASSERT_TRUE(envelope(mark("v5/healths/topic_like.json", c, ofA, "0")).isSuccess()); },
         {"a's hot list", "the board to c"}},
        {"a review", [&] { ASSERT_TRUE(envelope(review(b, ofA)).isSuccess()); }, {"b's comments", "a's own posts"}},
        {"a new post",
         [&] {
             ASSERT_TRUE(envelope(asMember(a, "v5/healths/topic_save.json",
                                           {{"account_name", a.login}, {"club_id", "9101"}, {"content", "新帖"}}))
                             .isSuccess());
         },
         {"the board to c", "b's friends' news", "a's own posts"}},
        {"a circle joined", [&] {
             ASSERT_TRUE(envelope(asMember(a, "v5/healths/club_join_exit_save.json",
                                           {{"club_id", "9001"}, {"request_flag", "1"}, {"role_type", "0"}})).isSuccess());
         },
         {"a's circles"}},
        {"a name changed by another connection to the file",
         [&] { ASSERT_TRUE(side->execute(QStringLiteral("UPDATE profiles SET account_name = '小红' WHERE user_id = ?"), {b.id})); },
         {"a's hot list", "b's comments"}},
        {"a head picture changed by another connection to the file",
         [&] { ASSERT_TRUE(side->execute(QStringLiteral("UPDATE profiles SET avatar = 'heads/c.png' WHERE user_id = ?"), {c.id})); },
         {"a's hot list", "b's hot list"}},
        {"a keeper's command on the data folder",
         [&] {
             DevServer keeper(folder.path());
             QString error;
             ASSERT_TRUE(keeper.openData(QStringLiteral("http://127.0.0.1:9/"), &error)) << error.toStdString();
             ASSERT_TRUE(DevServerAdmin(keeper.context()).makeExpert(b.login).done);
         },
         {"b's comments", "b's hot list"}},
        {"the friendship ended",
         [&] { ASSERT_TRUE(envelope(asMember(b, "v5/healths/user_relation_cancel.json", {{"follow_user_id", aId}})).isSuccess()); },
         {"b's friends' news", "a's page to b"}},
        {"a post deleted",
         [&] { ASSERT_TRUE(envelope(asMember(a, "v5/healths/topic_del.json", {{"topic_id", QString::number(ofA)}})).isSuccess()); },
         {"a's hot list", "b's comments", "a's own posts", "the board to c", "a later page of the board"}},
    };

    QList<QByteArray> before;
    for (const Page& page : pages)
        before << answerOf(*server, page);
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        // Asked again with nothing written: the same answer.
        for (size_t i = 0; i < pages.size(); ++i)
            ASSERT_EQ(answerOf(*server, pages[i]).toStdString(), before[qsizetype(i)].toStdString()) << pages[i].name;
        write.write();
        const QList<QByteArray> expected = freshAnswers();
        QList<QByteArray> after;
        for (size_t i = 0; i < pages.size(); ++i) {
            after << answerOf(*server, pages[i]);
            EXPECT_EQ(after.last().toStdString(), expected[qsizetype(i)].toStdString()) << pages[i].name;
        }
        for (const char* name : write.changed) {
            const auto at = std::find_if(pages.cbegin(), pages.cend(), [&](const Page& page) { return QByteArray(page.name) == name; });
            ASSERT_NE(at, pages.cend()) << name;
            EXPECT_NE(after[at - pages.cbegin()], before[at - pages.cbegin()]) << name << " does not show it";
        }
        before = after;
    }
    // The lists' own refusals stood throughout.
    EXPECT_EQ(server->answer("GET", "/api/v5/healths/topic_list.json?" + query(pages[4]), {}, {}).code(), ApiReply::Forbidden);
    EXPECT_EQ(server->answer("GET", "/api/v5/healths/topic_list.json?" + query(pages[12]), {}, {}).code(), ApiReply::Forbidden);
}

// The next page is asked for by the time of the last post shown alone: posts written in the same
// second as a page's last one are each reached once, however many share it, on every list that
// pages so, in the lists' own order.
TEST_F(PostListRoutesTest, PostsWrittenInOneSecondAreEachReachedOncePageAfterPage)
{
    const QString busySecond = QStringLiteral("2026-12-10 10:00:00");
    QList<qint64> expected;
    for (int i = 0; i < 5; ++i) {
        expected << publish(a, QStringLiteral("later %1").arg(i), 9001);
        stamp(expected.last(), QStringLiteral("2026-12-10 10:00:01"));
    }
    QList<qint64> sameSecond;
    for (int i = 0; i < 150; ++i) {
        sameSecond << publish(a, QStringLiteral("busy %1").arg(i), 9001);
        stamp(sameSecond.last(), busySecond);
    }
    QList<qint64> earlier;
    for (int i = 0; i < 5; ++i) {
        earlier << publish(a, QStringLiteral("earlier %1").arg(i), 9001);
        stamp(earlier.last(), QStringLiteral("2026-12-10 09:59:59"));
    }
    // Newest first, each second's posts newest id first.
    std::reverse(expected.begin(), expected.end());
    std::reverse(sameSecond.begin(), sameSecond.end());
    std::reverse(earlier.begin(), earlier.end());
    expected << sameSecond << earlier;

    const auto circleIndex = [&](const PostFields& paging) {
        return get(QStringLiteral("v5/healths/club_expert_index.json"),
                   PostFields{{"terminal_user_session_key", a.key}, {"user_id", QString::number(a.id)},
                              {"view_id", "9001"}, {"request_flag", "club"}} + paging);
    };
    const struct {
        const char* name;
        std::function<ApiReply(const PostFields&)> ask;
    } lists[] = {
        {"one's own posts", [&](const PostFields& paging) { return list(a, PostFields{{"topic_class", "my_topic"}} + paging); }},
        {"a circle's board",
         [&](const PostFields& paging) { return list(a, PostFields{{"topic_class", "bbs"}, {"club_id", "9001"}} + paging); }},
        {"every post one may see", [&](const PostFields& paging) { return list(b, PostFields{{"topic_class", "hot"}} + paging); }},
        {"a circle's home", circleIndex},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        QList<qint64> reached;
        PostFields paging{{"page", "1"}};
        // As the app pages: the last shown post's "updated_at" as the server sent it, until a page
        // comes empty.
        for (int page = 0; page < 100; ++page) {
            const ApiReply reply = l.ask(paging);
            ASSERT_TRUE(envelope(reply).isSuccess()) << reply.body().toStdString();
            const QVariantList shown = data(reply).value("topic_list").toList();
            if (shown.isEmpty())
                break;
            for (const QVariant& topic : shown)
                reached << topic.toMap().value("topic_id").toLongLong();
            paging = {{"last_update_time", shown.last().toMap().value("updated_at").toString()}};
        }
        QList<qint64> ours;
        for (qint64 id : std::as_const(reached))
            if (expected.contains(id))
                ours << id;
        EXPECT_EQ(ours, expected);
        EXPECT_EQ(QSet<qint64>(reached.begin(), reached.end()).size(), reached.size()) << "no post twice";
    }
}
