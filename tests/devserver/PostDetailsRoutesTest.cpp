#include "DevServerFixture.h"

#include "DevServerDatabase.h"

namespace {

using RemindFields = QList<QPair<QString, QString>>;

class PostDetailsRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        author = member(QStringLiteral("13800000051"));
        runner = member(QStringLiteral("13800000052"));
        stranger = member(QStringLiteral("13800000053"));
        closed = member(QStringLiteral("13800000054"));
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_club_members VALUES (9001, ?), (9001, ?)"),
                                 {runner.id, closed.id}));
    }

    // `from` becomes `to`'s friend (group 2) or family (1); `from` opens his topics as asked.
    void relate(const DevServerMember& from, const DevServerMember& to, const char* group, const char* topics)
    {
        const RemindFields flags{{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", topics}, {"my_notice", "1"},
                                 {"my_attention", "1"}};
        const ApiReply asked = post(QStringLiteral("v5/healths/user_relation_request.json"),
                                    RemindFields{{"terminal_user_session_key", from.key},
                                                 {"request_account_name", to.login}, {"group_flag", group}} + flags);
        ASSERT_TRUE(envelope(asked).isSuccess()) << asked.body().toStdString();
        const ApiReply agreed = post(QStringLiteral("v5/healths/user_request_check.json"),
                                     RemindFields{{"terminal_user_session_key", to.key},
                                                  {"id", data(asked).value(QStringLiteral("id")).toString()},
                                                  {"request_flag", "1"}} + flags);
        ASSERT_TRUE(envelope(agreed).isSuccess()) << agreed.body().toStdString();
    }

    ApiReply remindList(const DevServerMember& asker, const QString& clubId)
    {
        return get(QStringLiteral("v5/healths/user_remind_list.json"),
                   {{"terminal_user_session_key", asker.key}, {"user_id", QString::number(asker.id)}, {"club_id", clubId}});
    }

    DevServerMember author, runner, stranger, closed;
};

} // namespace

TEST_F(PostDetailsRoutesTest, RemindListHoldsRelationsWhoMaySeeTopicsMembersMarked)
{
    EXPECT_EQ(data(remindList(author, "9001")).value("exist_flag").toInt(), -1);

    relate(author, stranger, "2", "1");
    // Related, allowed, but nobody in the circle.
    EXPECT_EQ(data(remindList(author, "9001")).value("exist_flag").toInt(), -2);

    relate(author, runner, "1", "1");
    relate(author, closed, "2", "0");  // a member, but the author keeps his topics from him
    const QVariantMap list = data(remindList(author, "9001"));
    EXPECT_EQ(list.value("exist_flag").toInt(), 0);
    const QVariantList groups = list.value("group_names").toList();
    ASSERT_EQ(groups.size(), 2);
    const QVariantList family = groups.at(0).toList();
    EXPECT_EQ(family.at(0).toMap().value("group_name").toString(), "远程家人");
    ASSERT_EQ(family.size(), 2);
    EXPECT_EQ(family.at(1).toMap().value("user_id").toLongLong(), runner.id);
    EXPECT_EQ(family.at(1).toMap().value("is_club_flag").toInt(), 1);
    const QVariantList friends = groups.at(1).toList();
    ASSERT_EQ(friends.size(), 2);
    EXPECT_EQ(friends.at(1).toMap().value("user_id").toLongLong(), stranger.id);
    EXPECT_EQ(friends.at(1).toMap().value("is_club_flag").toInt(), 0);
}

TEST_F(PostDetailsRoutesTest, RemindListRefusesBadInput)
{
    EXPECT_EQ(remindList(author, "").code(), ApiReply::MissingField);
    EXPECT_EQ(remindList(author, "club").code(), ApiReply::MalformedRequest);
    EXPECT_EQ(get(QStringLiteral("v5/healths/user_remind_list.json"), {{"terminal_user_session_key", "nope"},
                                                                      {"club_id", "9001"}})
                  .code(),
              ApiReply::NotSignedIn);
}

TEST_F(PostDetailsRoutesTest, ReviewsGoIntoTheirThreadsAndPagesOfTwenty)
{
    const auto save = [&](const RemindFields& fields) {
        return post(QStringLiteral("v5/healths/re_topic_save.json"),
                    RemindFields{{"terminal_user_session_key", runner.key}, {"user_id", QString::number(runner.id)},
                                 {"topic_id", "9601"}} + fields);
    };
    const ApiReply comment = save({{"content", "第一条"}});
    ASSERT_TRUE(envelope(comment).isSuccess()) << comment.body().toStdString();
    const QString commentId = data(comment).value("id").toString();
    const ApiReply reply = save({{"content", "回一句"}, {"re_id", commentId}, {"re_id_second", commentId},
                                 {"topic_to", QString::number(runner.id)}});
    ASSERT_TRUE(envelope(reply).isSuccess()) << reply.body().toStdString();
    // A reply must name a comment of this post and the author of the review it answers.
    EXPECT_EQ(save({{"content", "x"}, {"re_id", commentId}, {"re_id_second", commentId}, {"topic_to", "1"}}).code(),
              ApiReply::MalformedRequest);
    EXPECT_EQ(save({{"content", "x"}, {"re_id", "999999"}, {"re_id_second", commentId},
                    {"topic_to", QString::number(runner.id)}})
                  .code(),
              ApiReply::MalformedRequest);
    EXPECT_EQ(save({{"content", "x"}, {"img_list", "no-such-key"}}).code(), ApiReply::MalformedRequest);
    EXPECT_EQ(save({{"content", ""}}).code(), ApiReply::MissingField);

    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(envelope(save({{"content", QStringLiteral("刷%1").arg(i)}})).isSuccess());
    const auto detail = [&](const char* page) {
        return get(QStringLiteral("v5/healths/topic_detail.json"), {{"terminal_user_session_key", author.key},
                                                                   {"user_id", QString::number(author.id)},
                                                                   {"topic_id", "9601"}, {"page", page}});
    };
    const QVariantMap first = data(detail("1"));
    EXPECT_EQ(first.value("content").toString(), "早餐吃好，一天不饿");
    EXPECT_EQ(first.value("review_list").toList().size(), 20);
    const QVariantList second = data(detail("2")).value("review_list").toList();
    ASSERT_EQ(second.size(), 1);  // the oldest thread: the comment and its reply
    const QVariantList thread = second.first().toList();
    ASSERT_EQ(thread.size(), 2);
    EXPECT_EQ(thread.at(1).toMap().value("content").toString(), "回一句");
    EXPECT_TRUE(data(detail("3")).value("review_list").toList().isEmpty());
    EXPECT_EQ(detail("0").code(), ApiReply::MalformedRequest);
}

TEST_F(PostDetailsRoutesTest, OnlyMembersPostInACircleAndEveryonePostsOnAColumnBoard)
{
    const auto saveIn = [&](const char* clubId, const DevServerMember& who, const RemindFields& fields) {
        return post(QStringLiteral("v5/healths/topic_save.json"),
                    RemindFields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)},
                                 {"account_name", who.login}, {"club_id", clubId}} + fields);
    };
    const auto save = [&](const DevServerMember& who, const RemindFields& fields) { return saveIn("9001", who, fields); };
    // One who is not in the circle is told so, not that he may not act on some user.
    const ApiReply outside = save(author, {{"content", "我来了"}});
    EXPECT_EQ(outside.code(), ApiReply::Forbidden);
    EXPECT_EQ(envelope(outside).refusalText(), QStringLiteral("你还不是该圈子的成员！"));
    // A circle that is no more says so, to a member as to anyone.
    const ApiReply gone = saveIn("9999", author, {{"content", "还在吗"}});
    EXPECT_EQ(gone.code(), ApiReply::Forbidden);
    EXPECT_EQ(envelope(gone).refusalText(), QStringLiteral("该圈子不存在！"));
    // The product-experience board of a column circle takes any account's post, and lists it.
    const ApiReply onBoard = saveIn("9101", author, {{"content", "秤很准"}});
    ASSERT_TRUE(envelope(onBoard).isSuccess()) << onBoard.body().toStdString();
    const QVariantList board = data(get(QStringLiteral("v5/healths/topic_list.json"),
                                        {{"terminal_user_session_key", author.key}, {"user_id", QString::number(author.id)},
                                         {"topic_class", "bbs"}, {"club_id", "9101"}, {"page", "1"}}))
                                   .value("topic_list")
                                   .toList();
    ASSERT_EQ(board.size(), 1);
    EXPECT_EQ(board.at(0).toMap().value("content").toString(), "秤很准");
    const ApiReply saved = save(runner, {{"content", "  "}, {"user_list", "5,12"}});
    ASSERT_TRUE(envelope(saved).isSuccess()) << saved.body().toStdString();
    const QString topicId = data(saved).value("topic_id").toString();
    const QVariantMap shown = data(get(QStringLiteral("v5/healths/topic_detail.json"),
                                       {{"terminal_user_session_key", author.key},
                                        {"user_id", QString::number(author.id)}, {"topic_id", topicId}}));
    EXPECT_EQ(shown.value("content").toString(), "  ");
    EXPECT_EQ(save(runner, {{"content", "图"}, {"img_list", "nope"}}).code(), ApiReply::MalformedRequest);
    EXPECT_EQ(save(runner, {{"content", "人"}, {"user_list", "5,x"}}).code(), ApiReply::MalformedRequest);
}

// A post its author deleted stays in other people's lists until they read them again; the one
// sign of it, whichever path names it, is the same refusal in the same words, which the phone
// reads to let the post go everywhere.
TEST_F(PostDetailsRoutesTest, APostThatIsGoneIsRefusedInTheSameWordsOnEveryPathThatNamesIt)
{
    const ApiReply saved = post(QStringLiteral("v5/healths/topic_save.json"),
                                RemindFields{{"terminal_user_session_key", runner.key}, {"user_id", QString::number(runner.id)},
                                             {"account_name", runner.login}, {"club_id", "9001"}, {"content", "今晚跑步"}});
    ASSERT_TRUE(envelope(saved).isSuccess()) << saved.body().toStdString();
    const QString deleted = data(saved).value("topic_id").toString();
    const ApiReply removal = post(QStringLiteral("v5/healths/topic_del.json"),
                                  RemindFields{{"terminal_user_session_key", runner.key}, {"user_id", QString::number(runner.id)},
                                               {"topic_id", deleted}, {"page", "1"}});
    ASSERT_TRUE(envelope(removal).isSuccess()) << removal.body().toStdString();

    const struct {
        const char* path;
        const char* verb;
        RemindFields fields;
    } paths[] = {
        {"v5/healths/topic_detail.json", "GET", {{"page", "1"}}},
        {"v5/healths/re_topic_save.json", "POST", {{"content", "还在吗"}}},
        {"v5/healths/topic_like.json", "POST", {{"request_flag", "1"}}},
        {"v5/healths/topic_collect.json", "POST", {{"request_flag", "1"}}},
        {"v5/healths/topic_del.json", "POST", {{"page", "1"}}},
    };
    for (const auto& way : paths) {
        // Its author and another reader, for the post deleted and for one there never was.
        for (const DevServerMember* who : {&runner, &author}) {
            for (const QString& topicId : {deleted, QStringLiteral("424242")}) {
                SCOPED_TRACE(std::string(way.path) + " " + who->login.toStdString() + " " + topicId.toStdString());
                const RemindFields fields = RemindFields{{"terminal_user_session_key", who->key},
                                                         {"user_id", QString::number(who->id)},
                                                         {"topic_id", topicId}} + way.fields;
                const ApiReply reply = QByteArray(way.verb) == "GET" ? get(QString::fromLatin1(way.path), fields)
                                                                    : post(QString::fromLatin1(way.path), fields);
                EXPECT_EQ(reply.code(), ApiReply::MalformedRequest);
                EXPECT_EQ(envelope(reply).refusalText(), QStringLiteral("该话题已不存在！"));
            }
        }
    }
    // A post that is there still answers on the same path.
    EXPECT_EQ(get(QStringLiteral("v5/healths/topic_detail.json"),
                  {{"terminal_user_session_key", author.key}, {"user_id", QString::number(author.id)}, {"topic_id", "9601"}})
                  .code(),
              ApiReply::Success);
}
