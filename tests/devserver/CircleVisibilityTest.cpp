// Every circle keeps to its joining mode, the server's own and those users make alike: a
// stranger joins an open circle at once, asks to join one that admits by request, cannot join
// the others, and sees neither the details, the feed, the rankings nor the posts of a circle
// that is not public, which its members see.
#include "DevServerFixture.h"

#include "DevServerDatabase.h"

namespace {

using Fields = QList<QPair<QString, QString>>;

class CircleVisibilityTest : public DevServerTest
{
public:
    void SetUp() override
    {
        DevServerTest::SetUp();
        owner = member(QStringLiteral("13800000081"));
        byRequestOwner = member(QStringLiteral("13800000082"));
        openOwner = member(QStringLiteral("13800000083"));
        stranger = member(QStringLiteral("13800000084"));
        side = std::make_unique<DevServerDatabase>(folder.path());
        QString error;
        ASSERT_TRUE(side->open(&error)) << error.toStdString();
        privateMade = create(owner, "4");
        byRequestMade = create(byRequestOwner, "2");
        openMade = create(openOwner, "1");
    }

    Fields as(const DevServerMember& who, const Fields& more) const
    {
        return Fields{{"terminal_user_session_key", who.key}, {"user_id", QString::number(who.id)}} + more;
    }
    qint64 create(const DevServerMember& maker, const QString& mode)
    {
        const ApiReply made = post(QStringLiteral("v5/healths/user_club_create.json"),
                                   as(maker, {{"club_name", "小圈子"}, {"description", "我们的"}, {"club_purview", mode},
                                              {"back_images", ""}}));
        EXPECT_EQ(made.code(), ApiReply::Success) << made.body().toStdString();
        return data(made).value("club_id").toLongLong();
    }
    ApiReply detail(const DevServerMember& who, qint64 club)
    {
        return get(QStringLiteral("v5/healths/club_detail.json"), as(who, {{"club_id", QString::number(club)}}));
    }
    ApiReply feed(const DevServerMember& who, qint64 club)
    {
        return get(QStringLiteral("v5/healths/club_expert_index.json"),
                   as(who, {{"view_id", QString::number(club)}, {"request_flag", "club"}}));
    }
    ApiReply join(const DevServerMember& who, qint64 club)
    {
        return post(QStringLiteral("v5/healths/club_join_exit_save.json"),
                    as(who, {{"club_id", QString::number(club)}, {"request_flag", "1"}, {"role_type", "0"}}));
    }
    ApiReply race(const DevServerMember& who, qint64 club)
    {
        return get(QStringLiteral("v5/healths/race.json"),
                   as(who, {{"club_id", QString::number(club)}, {"request_flag", "measurement"}}));
    }
    int rows(const QString& table, qint64 club, qint64 user)
    {
        return side->row(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE club_id = ? AND user_id = ?").arg(table),
                         {club, user})
            .value("n")
            .toInt();
    }
    qint64 publish(const DevServerMember& author, qint64 club, const QString& content)
    {
        const ApiReply posted = post(QStringLiteral("v5/healths/topic_save.json"),
                                     as(author, {{"club_id", QString::number(club)}, {"content", content}}));
        EXPECT_EQ(posted.code(), ApiReply::Success) << posted.body().toStdString();
        return data(posted).value("topic_id").toLongLong();
    }
    static QStringList contents(const ApiReply& reply)
    {
        QStringList shown;
        for (const QVariant& topic : data(reply).value("topic_list").toList())
            shown << topic.toMap().value("content").toString();
        return shown;
    }

    DevServerMember owner, byRequestOwner, openOwner, stranger;
    std::unique_ptr<DevServerDatabase> side;
    qint64 privateMade = 0;
    qint64 byRequestMade = 0;
    qint64 openMade = 0;
};

} // namespace

TEST_F(CircleVisibilityTest, AStrangerMeetsEachCircleAsItsModeSays)
{
    const struct {
        const char* circle;
        qint64 club;
        int mode;
    } circles[] = {
        {"the server's open circle", 9001, 1},        {"the server's circle by request", 9201, 2},
        {"the server's closed circle", 9203, 3},      {"the server's circle that is not public", 9204, 4},
        {"a user's open circle", openMade, 1},         {"a user's circle by request", byRequestMade, 2},
        {"a user's circle that is not public", privateMade, 4},
    };
    for (const auto& sample : circles) {
        SCOPED_TRACE(sample.circle);
        const bool hidden = sample.mode == 4;
        const ApiReply shown = detail(stranger, sample.club);
        EXPECT_EQ(shown.code(), hidden ? ApiReply::Forbidden : ApiReply::Success);
        if (!hidden)
            EXPECT_EQ(data(shown).value("club_purview").toInt(), sample.mode);
        EXPECT_EQ(feed(stranger, sample.club).code(), hidden ? ApiReply::Forbidden : ApiReply::Success);
        EXPECT_EQ(race(stranger, sample.club).code(), ApiReply::Forbidden) << "before joining";

        const ApiReply joined = join(stranger, sample.club);
        const bool mayJoin = sample.mode == 1 || sample.mode == 2;
        EXPECT_EQ(joined.code(), mayJoin ? ApiReply::Success : ApiReply::Forbidden) << joined.body().toStdString();
        EXPECT_EQ(rows("community_club_members", sample.club, stranger.id), sample.mode == 1 ? 1 : 0);
        EXPECT_EQ(side->row(QStringLiteral("SELECT COUNT(*) AS n FROM relation_requests WHERE club_id = ? AND from_id = ?"
                                           " AND status = 0"),
                            {sample.club, stranger.id})
                      .value("n")
                      .toInt(),
                  sample.mode == 2 ? 1 : 0);
        if (!hidden)
            EXPECT_EQ(data(detail(stranger, sample.club)).value("club_status").toInt(),
                      sample.mode == 1 ? 4 : sample.mode == 2 ? 2 : 1);
        // Only a member sees the circle's rankings, with its members' names and scores.
        const ApiReply ranking = race(stranger, sample.club);
        EXPECT_EQ(ranking.code(), sample.mode == 1 ? ApiReply::Success : ApiReply::Forbidden);
        // Neither the maker nor the joiner has weighed yet: nobody has a place in the ranking.
        if (sample.club == openMade)
            EXPECT_TRUE(data(ranking).value("top_list").toList().isEmpty());
    }
}

TEST_F(CircleVisibilityTest, MembersOfACircleThatIsNotPublicSeeIt)
{
    DevServerMember insider = member(QStringLiteral("13800000085"));
    ASSERT_TRUE(side->execute(QStringLiteral("INSERT INTO community_club_members VALUES (9204, ?)"), {insider.id}));
    const struct {
        const char* who;
        DevServerMember viewer;
        qint64 club;
    } members[] = {{"a member of the server's circle", insider, 9204}, {"the maker of his circle", owner, privateMade}};
    for (const auto& sample : members) {
        SCOPED_TRACE(sample.who);
        const ApiReply shown = detail(sample.viewer, sample.club);
        ASSERT_EQ(shown.code(), ApiReply::Success) << shown.body().toStdString();
        EXPECT_EQ(data(shown).value("club_purview").toInt(), 4);
        EXPECT_EQ(data(shown).value("club_status").toInt(), 4);
        EXPECT_EQ(feed(sample.viewer, sample.club).code(), ApiReply::Success);
        EXPECT_EQ(race(sample.viewer, sample.club).code(), ApiReply::Success);
    }
}

TEST_F(CircleVisibilityTest, PostsOfACircleThatIsNotPublicStayWithItsMembers)
{
    DevServerMember insider = member(QStringLiteral("13800000085"));
    ASSERT_TRUE(side->execute(QStringLiteral("INSERT INTO community_club_members VALUES (9204, ?)"), {insider.id}));
    ASSERT_TRUE(envelope(join(stranger, 9001)).isSuccess());
    const qint64 outside = publish(stranger, 9001, QStringLiteral("大家都能看"));
    const struct {
        const char* circle;
        DevServerMember author;
        qint64 club;
        QString content;
    } circles[] = {{"the server's circle", insider, 9204, QStringLiteral("只给成员看")},
                   {"a user's circle", owner, privateMade, QStringLiteral("自己人的话")}};
    for (const auto& sample : circles) {
        SCOPED_TRACE(sample.circle);
        const qint64 topic = publish(sample.author, sample.club, sample.content);
        ASSERT_TRUE(side->execute(QStringLiteral("UPDATE community_topics SET essence = 1 WHERE id = ?"), {topic}));
        const QString club = QString::number(sample.club);
        const QString id = QString::number(topic);
        const auto reviews = [&] {
            return side->row("SELECT COUNT(*) AS n FROM community_topic_reviews WHERE topic_id = ?", {topic}).value("n").toInt();
        };
        const auto likes = [&] {
            return side->row("SELECT like_count FROM community_topics WHERE id = ?", {topic}).value("like_count").toInt();
        };
        for (const DevServerMember& viewer : {stranger, sample.author}) {
            const bool inside = viewer.id == sample.author.id;
            SCOPED_TRACE(inside ? "a member" : "a stranger");
            const int allowed = inside ? ApiReply::Success : ApiReply::Forbidden;
            const ApiReply board = get(QStringLiteral("v5/healths/topic_list.json"),
                                       as(viewer, {{"topic_class", "bbs"}, {"club_id", club}}));
            EXPECT_EQ(board.code(), allowed);
            EXPECT_EQ(contents(board).contains(sample.content), inside);
            const ApiReply essence = get(QStringLiteral("v5/healths/topic_list.json"),
                                         as(viewer, {{"topic_class", "club_essence"}, {"club_id", club}}));
            EXPECT_EQ(essence.code(), allowed);
            EXPECT_EQ(contents(essence).contains(sample.content), inside);
            const ApiReply one = get(QStringLiteral("v5/healths/topic_detail.json"), as(viewer, {{"topic_id", id}}));
            EXPECT_EQ(one.code(), allowed);
            EXPECT_EQ(one.body().contains(sample.content.toUtf8()), inside);
            for (const ApiReply& hot : {get(QStringLiteral("v5/healths/topic_list.json"), as(viewer, {{"topic_class", "hot"}})),
                                        get(QStringLiteral("v5/healths/topic_index.json"), as(viewer, {{"topic_class", "hot"}}))}) {
                EXPECT_EQ(hot.code(), ApiReply::Success);
                EXPECT_EQ(contents(hot).contains(sample.content), inside);
                EXPECT_TRUE(contents(hot).contains(QStringLiteral("大家都能看")) || hot.body().contains("早餐吃好"));
            }
            const int reviewsBefore = reviews();
            EXPECT_EQ(post(QStringLiteral("v5/healths/re_topic_save.json"), as(viewer, {{"topic_id", id}, {"content", "我来说两句"}}))
                          .code(),
                      allowed);
            EXPECT_EQ(reviews(), reviewsBefore + (inside ? 1 : 0));
            const int likesBefore = likes();
            EXPECT_EQ(post(QStringLiteral("v5/healths/topic_like.json"), as(viewer, {{"topic_id", id}, {"request_flag", "1"}}))
                          .code(),
                      allowed);
            EXPECT_EQ(likes(), likesBefore + (inside ? 1 : 0));
        }
    }
    // A post of an open circle stays open to all.
    EXPECT_EQ(get(QStringLiteral("v5/healths/topic_detail.json"), as(owner, {{"topic_id", QString::number(outside)}})).code(),
              ApiReply::Success);
    EXPECT_EQ(post(QStringLiteral("v5/healths/re_topic_save.json"),
                   as(owner, {{"topic_id", QString::number(outside)}, {"content", "路过"}}))
                  .code(),
              ApiReply::Success);
}

// The maker closes his open circle and opens it again: the hot lists (newest and most liked) of a
// stranger lose its post and get it back, while the maker keeps it throughout.
TEST_F(CircleVisibilityTest, TheHotListsFollowACircleItsMakerClosesAndOpens)
{
    const qint64 topic = publish(openOwner, openMade, QStringLiteral("先公开后关门"));
    ASSERT_EQ(post(QStringLiteral("v5/healths/topic_like.json"),
                   as(openOwner, {{"topic_id", QString::number(topic)}, {"request_flag", "1"}}))
                  .code(),
              ApiReply::Success);
    for (const char* mode : {"1", "4", "1"}) {
        SCOPED_TRACE(std::string("mode ") + mode);
        const ApiReply edited = post(QStringLiteral("v5/healths/user_club_edit.json"),
                                     as(openOwner, {{"club_id", QString::number(openMade)}, {"club_name", "小圈子"},
                                                    {"description", "我们的"}, {"club_purview", mode}}));
        ASSERT_EQ(edited.code(), ApiReply::Success) << edited.body().toStdString();
        for (const DevServerMember& viewer : {stranger, openOwner}) {
            const bool shown = viewer.id == openOwner.id || QByteArray(mode) == "1";
            SCOPED_TRACE(viewer.id == openOwner.id ? "the maker" : "a stranger");
            EXPECT_EQ(contents(get(QStringLiteral("v5/healths/topic_list.json"), as(viewer, {{"topic_class", "hot"}})))
                          .contains(QStringLiteral("先公开后关门")),
                      shown);
            EXPECT_EQ(contents(get(QStringLiteral("v5/healths/topic_index.json"), as(viewer, {{"topic_class", "hot"}})))
                          .contains(QStringLiteral("先公开后关门")),
                      shown);
        }
    }
}
