#include "DevServerFixture.h"

#include "DevServerDatabase.h"

#include <QDateTime>

namespace {

using ExpertFields = QList<QPair<QString, QString>>;

class ExpertRoutesTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        a = member(QStringLiteral("13800000051"));
        b = member(QStringLiteral("13800000052"));
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_club_members VALUES (9002, ?)"), {a.id}));
    }

    ExpertFields as(const DevServerMember& who, const ExpertFields& more = {}) const
    {
        return ExpertFields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}} + more;
    }

    QVariantList experts(const ExpertFields& fields)
    {
        const ApiReply reply = get(QStringLiteral("v5/healths/expert_list.json"), fields);
        EXPECT_TRUE(envelope(reply).isSuccess()) << reply.body().toStdString();
        return data(reply).value("expert_list").toList();
    }

    DevServerMember a;
    DevServerMember b;
};

} // namespace

TEST_F(ExpertRoutesTest, ListsRankFilterAndSearchTheExperts)
{
    const QVariantList week = experts(as(a, {{"request_flag", "week"}, {"page", "1"}}));
    ASSERT_EQ(week.size(), 6);
    EXPECT_EQ(week.first().toMap().value("account_name").toString(), "李教练") << "the week's best first";
    for (const QString& key : {"user_id", "avatar", "star_rating", "club_name", "certificate", "experience", "relation_status"})
        EXPECT_TRUE(week.first().toMap().contains(key)) << key.toStdString();
    EXPECT_EQ(experts(as(a, {{"request_flag", "week"}, {"page", "2"}})).size(), 0) << "past the last page";

    const QVariantList coaches = experts(as(a, {{"request_flag", "top"}, {"page", "1"}, {"expert_category_id", "2"}}));
    ASSERT_EQ(coaches.size(), 2);
    for (const QVariant& coach : coaches)
        EXPECT_EQ(coach.toMap().value("expert_category_id").toInt(), 2);

    const QVariantList found = experts(as(a, {{"request_flag", "search"}, {"page", "1"}, {"key", "营养"}}));
    EXPECT_EQ(found.size(), 2) << "by name or qualification, each expert once";
    EXPECT_EQ(experts(as(a, {{"request_flag", "search"}, {"page", "1"}, {"key", "%"}})).size(), 0)
        << "the key is text, not a pattern";
    EXPECT_EQ(experts(as(a, {{"request_flag", "search"}, {"page", "1"}, {"key", ""}})).size(), 6);
    const ApiReply page = get(QStringLiteral("v5/healths/expert_list.json"), as(a, {{"request_flag", "top"}, {"page", "3"}}));
    EXPECT_EQ(data(page).value("page").toInt(), 3);
}

TEST_F(ExpertRoutesTest, FollowingIsTheAccountsOwnAndShowsInListsProfileAndHome)
{
    auto followed = [this](const DevServerMember& who) {
        return data(get(QStringLiteral("v5/healths/expert_detail.json"), as(who, {{"expert_id", "9503"}})))
            .value("relation_status")
            .toInt();
    };
    EXPECT_EQ(followed(a), 0);
    const ApiReply done = post(QStringLiteral("v5/healths/user_attention.json"),
                               as(a, {{"request_flag", "1"}, {"follow_user_id", "9503"}, {"role_type", "0"}}));
    ASSERT_TRUE(envelope(done).isSuccess()) << done.body().toStdString();
    EXPECT_EQ(followed(a), 1);
    EXPECT_EQ(followed(b), 0) << "one account's follow is not another's";
    const QVariantMap detail = data(get(QStringLiteral("v5/healths/expert_detail.json"), as(b, {{"expert_id", "9503"}})));
    EXPECT_EQ(detail.value("fans_count").toInt(), 1);
    EXPECT_EQ(detail.value("account_name").toString(), "赵管理师");
    EXPECT_EQ(detail.value("club_name").toString(), "健康管理中心");

    const QVariantList home = data(get(QStringLiteral("v5/healths/health_main.json"), as(a))).value("my_expert").toList();
    ASSERT_EQ(home.size(), 1);
    EXPECT_EQ(home.first().toMap().value("user_id").toInt(), 9503);

    ASSERT_TRUE(envelope(post(QStringLiteral("v5/healths/user_attention.json"),
                              as(a, {{"request_flag", "0"}, {"follow_user_id", "9503"}, {"role_type", "0"}})))
                    .isSuccess());
    EXPECT_EQ(followed(a), 0);
    EXPECT_TRUE(data(get(QStringLiteral("v5/healths/expert_detail.json"), as(a, {{"expert_id", "777"}}))).isEmpty())
        << "no such expert: an empty record";
    EXPECT_EQ(data(get(QStringLiteral("v5/healths/expert_detail.json"), as(a, {{"expert_id", "9501"}})))
                  .value("review_list")
                  .toList()
                  .size(),
              2);
}

TEST_F(ExpertRoutesTest, ApplicationsAreSavedOnceUnderReviewAndOnlyForTheAccount)
{
    auto status = [this](const DevServerMember& who, const char* type) {
        return data(get(QStringLiteral("v5/healths/affiliate_status.json"), as(who, {{"request_type", type}})));
    };
    EXPECT_TRUE(status(a, "0").isEmpty()) << "no application: an empty record";
    const ExpertFields institution{{"request_type", "1"}, {"content", " 体重管理 "}, {"name", "王"},
                                   {"tel", "13912345678"}, {"club_name", "瘦身中心"}};
    const ApiReply saved = post(QStringLiteral("v5/healths/affiliate_save.json"), as(a, institution));
    ASSERT_TRUE(envelope(saved).isSuccess()) << saved.body().toStdString();
    EXPECT_EQ(data(saved).value("check_status").toInt(), 1);
    const QVariantMap record = status(a, "1");
    EXPECT_EQ(record.value("club_name").toString(), "瘦身中心");
    EXPECT_EQ(record.value("content").toString(), " 体重管理 ") << "kept as sent";
    EXPECT_EQ(record.value("check_status").toInt(), 1);
    EXPECT_TRUE(status(a, "0").isEmpty());
    EXPECT_TRUE(status(b, "1").isEmpty());
    EXPECT_EQ(post(QStringLiteral("v5/healths/affiliate_save.json"), as(a, institution)).code(), ApiReply::Forbidden)
        << "one under review at a time";

    DevServerDatabase side(folder.path());
    QString error;
    ASSERT_TRUE(side.open(&error));
    ASSERT_TRUE(side.execute(QStringLiteral("UPDATE community_applications SET status = 5 WHERE user_id = ?"), {a.id}));
    EXPECT_TRUE(envelope(post(QStringLiteral("v5/healths/affiliate_save.json"), as(a, institution))).isSuccess())
        << "a refused application may be sent again";
}

TEST_F(ExpertRoutesTest, ACirclesExpertsGoToItsMembersAndAnExpertsHomeHoldsHisTopics)
{
    const ApiReply members = get(QStringLiteral("v5/healths/club_expert_list.json"),
                                 {{"terminal_user_session_key", a.key}, {"club_id", "9002"}});
    EXPECT_EQ(data(members).value("expert_list").toList().size(), 4);
    EXPECT_EQ(get(QStringLiteral("v5/healths/club_expert_list.json"), {{"terminal_user_session_key", b.key}, {"club_id", "9002"}})
                  .code(),
              ApiReply::Forbidden);

    const QVariantMap home = data(get(QStringLiteral("v5/healths/club_expert_index.json"),
                                      as(b, {{"view_id", "9501"}, {"page", "1"}})));
    EXPECT_EQ(home.value("account_name").toString(), "王营养师");
    const QVariantList topics = home.value("topic_list").toList();
    ASSERT_EQ(topics.size(), 2);
    EXPECT_EQ(home.value("topic_count").toInt(), 2);
    const QString last = topics.last().toMap().value("updated_at").toString();
    const QVariantList older = data(get(QStringLiteral("v5/healths/club_expert_index.json"),
                                        as(b, {{"view_id", "9501"}, {"last_update_time", last}})))
                                   .value("topic_list")
                                   .toList();
    EXPECT_TRUE(older.isEmpty());
    const QVariantList newer = data(get(QStringLiteral("v5/healths/club_expert_index.json"),
                                        as(b, {{"view_id", "9501"}, {"last_update_time", "2026-12-02 00:00:00"}})))
                                   .value("topic_list")
                                   .toList();
    EXPECT_EQ(newer.size(), 1);
}

// Expert 9504 wrote 150 posts a minute apart; each sixth is in circle 9204, which is not public.
// Member a is in that circle and sees all 150; b sees the 125 others. A numbered page holds ten,
// counted among the posts its reader sees.
TEST_F(ExpertRoutesTest, EveryNumberedPageOfAnExpertsTopicsHoldsItsTenAsTheReaderSeesThem)
{
    constexpr qint64 kExpert = 9504;
    constexpr int kPosts = 150;
    QList<qint64> seenByA;
    QList<qint64> seenByB;
    {
        DevServerDatabase side(folder.path());
        QString error;
        ASSERT_TRUE(side.open(&error)) << error.toStdString();
        ASSERT_TRUE(side.execute(QStringLiteral("INSERT INTO community_club_members VALUES (9204, ?)"), {a.id}));
        const QDateTime first(QDate(2026, 11, 1), QTime(8, 0));
        ASSERT_TRUE(side.transaction([&] {
            for (int i = 0; i < kPosts; ++i) {
                const qint64 id = 20000 + i;
                const bool hidden = i % 6 == 5;
                const QString stamp = first.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                if (!side.execute(QStringLiteral("INSERT INTO community_topics (id, club_id, author_id, author_name, content,"
                                                 " like_count, collect_count, review_count, created_at, updated_at)"
                                                 " VALUES (?, ?, ?, '孙老师', ?, 0, 0, 0, ?, ?)"),
                                  {id, hidden ? 9204 : 9001, kExpert, QStringLiteral("第%1条").arg(i), stamp, stamp}))
                    return false;
                seenByA.prepend(id);
                if (!hidden)
                    seenByB.prepend(id);
            }
            return true;
        }));
    }
    const auto topicsOf = [](const QVariantMap& page) {
        QList<qint64> ids;
        for (const QVariant& topic : page.value("topic_list").toList())
            ids << topic.toMap().value("topic_id").toLongLong();
        return ids;
    };
    const struct {
        const char* reader;
        int page;
    } cases[] = {{"a", 1}, {"a", 10}, {"a", 11}, {"a", 12}, {"a", 15}, {"a", 16},
                 {"b", 1}, {"b", 10}, {"b", 11}, {"b", 12}, {"b", 13}, {"b", 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("reader ") + c.reader + ", page " + std::to_string(c.page));
        const DevServerMember& reader = QByteArray(c.reader) == "a" ? a : b;
        const QList<qint64>& seen = QByteArray(c.reader) == "a" ? seenByA : seenByB;
        const QVariantMap page = data(get(QStringLiteral("v5/healths/club_expert_index.json"),
                                          as(reader, {{"view_id", QString::number(kExpert)}, {"page", QString::number(c.page)}})));
        EXPECT_EQ(page.value("page").toInt(), c.page);
        const QList<qint64> expected = seen.mid((c.page - 1) * 10, 10);
        EXPECT_EQ(topicsOf(page), expected);
        // The app's own road to the same page: after the last post of the page before.
        if (c.page > 1 && !expected.isEmpty()) {
            const QString before = QDateTime(QDate(2026, 11, 1), QTime(8, 0))
                                       .addSecs(60 * (seen.at((c.page - 1) * 10 - 1) - 20000))
                                       .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QVariantMap after = data(get(QStringLiteral("v5/healths/club_expert_index.json"),
                                               as(reader, {{"view_id", QString::number(kExpert)}, {"last_update_time", before}})));
            EXPECT_EQ(topicsOf(after), expected) << "after " << before.toStdString();
        }
    }
}

TEST_F(ExpertRoutesTest, BadInputIsRefusedWithTheEnvelopesCodes)
{
    const struct {
        const char* verb;
        const char* path;
        ExpertFields fields;
        int code;
    } cases[] = {
        {"GET", "expert_list.json", {{"request_flag", "month"}, {"page", "1"}}, ApiReply::MalformedRequest},
        {"GET", "expert_list.json", {{"request_flag", "week"}, {"page", "0"}}, ApiReply::MalformedRequest},
        {"GET", "expert_list.json", {{"request_flag", "week"}}, ApiReply::MissingField},
        {"GET", "expert_list.json", {{"request_flag", "week"}, {"page", "1"}, {"expert_category_id", "9"}}, ApiReply::MalformedRequest},
        {"GET", "expert_list.json", {{"request_flag", "search"}, {"page", "1"}}, ApiReply::MissingField},
        {"GET", "expert_detail.json", {{"expert_id", "1 OR 1=1"}}, ApiReply::MalformedRequest},
        {"POST", "user_attention.json", {{"request_flag", "2"}, {"follow_user_id", "9501"}, {"role_type", "0"}}, ApiReply::MalformedRequest},
        {"POST", "user_attention.json", {{"request_flag", "1"}, {"follow_user_id", "1"}, {"role_type", "0"}}, ApiReply::Forbidden},
        {"POST", "affiliate_save.json", {{"request_type", "0"}, {"content", "x"}, {"name", "y"}, {"tel", "1abcdefghij"}}, ApiReply::MalformedRequest},
        {"POST", "affiliate_save.json", {{"request_type", "1"}, {"content", "x"}, {"name", "y"}, {"tel", "13912345678"}}, ApiReply::MissingField},
        {"GET", "affiliate_status.json", {{"request_type", "2"}}, ApiReply::MalformedRequest},
        {"GET", "club_expert_index.json", {{"view_id", "9501"}, {"last_update_time", "yesterday"}}, ApiReply::MalformedRequest},
        {"GET", "club_expert_index.json", {{"view_id", "1"}, {"page", "1"}}, ApiReply::Forbidden},
    };
    for (const auto& c : cases) {
        const QString path = QStringLiteral("v5/healths/") + QString::fromLatin1(c.path);
        const ExpertFields fields = as(a, c.fields);
        const ApiReply reply = QByteArray(c.verb) == "GET" ? get(path, fields) : post(path, fields);
        EXPECT_EQ(reply.code(), c.code) << c.path << " " << reply.body().toStdString();
    }
    EXPECT_EQ(get(QStringLiteral("v5/healths/expert_category_list.json"), {}).code(), ApiReply::NotSignedIn);
    EXPECT_EQ(get(QStringLiteral("v5/healths/affiliate_status.json"),
                  {{"terminal_user_session_key", b.key}, {"user_id", QString::number(a.id)}, {"request_type", "0"}})
                  .code(),
              ApiReply::Forbidden)
        << "another account's application";
}
