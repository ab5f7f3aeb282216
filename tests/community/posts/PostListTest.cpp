#include "community/rules/PostList.h"

#include "community/rules/GonePosts.h"

#include "FakePostListSource.h"
#include "PostsTestText.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Load = PostList::Load;

QString loadName(Load load)
{
    switch (load) {
    case Load::FirstPage: return "first";
    case Load::Refresh: return "refresh";
    case Load::More: return "more";
    case Load::Delete: return "delete";
    }
    return {};
}

// What the screen was told, in order.
class RecordingObserver : public PostList::Observer
{
public:
    QStringList events;
    void rowsChanged() override { events << "rows"; }
    void rowChanged(int index) override { events << QStringLiteral("row %1").arg(index); }
    void requestStarted(Load l) override { events << "started " + loadName(l); }
    void requestEnded(Load l) override { events << "ended " + loadName(l); }
    void offline(Load l) override { events << "offline " + loadName(l); }
    void emptyPage(Load l) override { events << "empty " + loadName(l); }
    void failed(Load l, const QString& text) override { events << "failed " + loadName(l) + " " + text; }
    void sessionKicked() override { events << "kicked"; }
};

class PostListTest : public ::testing::Test
{
protected:
    PostsTestTextScope text;
    FakePostListSource source;
    RecordingObserver observer;

    std::unique_ptr<PostList> list(const PostListKind& kind = PostListKind::forCategory("friend", QString()))
    {
        auto made = std::make_unique<PostList>(kind, source);
        made->setObserver(&observer);
        return made;
    }
    static QStringList ids(const PostList& list)
    {
        QStringList shown;
        for (const PostList::Row& row : list.rows())
            shown << row->posts()->topicId();
        return shown;
    }
    QString cacheKey = PostListKind::forCategory("friend", QString()).cacheKey;
};

TEST(PostListKindTest, KindsOfTheGeneralList)
{
    struct Case {
        QString category;
        QString viewId;
        QString title;
        QVariantMap idParameter;
        QString cacheKey;
        std::optional<int> delFlag, clubNameFlag;
        QString emptyText;
    };
    const QList<Case> cases{
        {"friend", {}, "", {}, "PostsListCache_friend_(null)", {}, {}, "您的好友没有新的动态"},
        {"my_collect", {}, "", {}, "PostsListCache_my_collect_(null)", {}, {}, "您还没有收藏任何话题哦！"},
        {"hot", {}, "", {}, "PostsListCache_hot_(null)", {}, {}, ""},
        {"user_topic", "88", "话题", {{"view_id", "88"}}, "PostsListCache_user_topic_88", {}, {}, "暂未发表话题"},
        {"user_topic", "89", "话题", {{"view_id", "89"}}, "PostsListCache_user_topic_89", {}, {}, "暂未发表话题"},
        {"member_topic", {}, "", {}, "PostsListCache_member_topic_(null)", {}, {}, ""},
        {"club_essence", "5", "圈子精华", {{"club_id", "5"}}, "PostsListCache_club_essence_5", {}, 0, ""},
        {"expert_essence", "6", "专家精华", {{"expert_id", "6"}}, "PostsListCache_expert_essence_6", {}, {}, ""},
        {"my_topic", {}, "我的话题", {}, "PostsListCache_my_topic_(null)", 1, {}, ""},
        {"notice", "3", "", {}, "PostsListCache_notice_3", {}, {}, ""},
    };
    for (const Case& c : cases) {
        const PostListKind kind = PostListKind::forCategory(c.category, c.viewId);
        EXPECT_EQ(kind.topicClass, c.category);
        EXPECT_EQ(kind.title, c.title) << c.category.toStdString();
        EXPECT_EQ(kind.idParameter, c.idParameter) << c.category.toStdString();
        EXPECT_EQ(kind.cacheKey, c.cacheKey) << c.category.toStdString();
        EXPECT_EQ(kind.delFlag, c.delFlag) << c.category.toStdString();
        EXPECT_EQ(kind.clubNameFlag, c.clubNameFlag) << c.category.toStdString();
        EXPECT_EQ(kind.emptyText, c.emptyText) << c.category.toStdString();
        EXPECT_TRUE(kind.userId.isNull()) << "the owner asks: " << c.category.toStdString();
    }
}

TEST(PostListKindTest, KindsOfTheUsersOwnListsAndTheBoard)
{
    const PostListKind took = PostListKind::participated("my_comment", "1024");
    EXPECT_EQ(took.cacheKey, "MyParticipateTopicsCache_1024");
    EXPECT_EQ(took.userId, "1024");
    EXPECT_FALSE(took.delFlag.has_value());
    EXPECT_EQ(took.emptyText, "您还没有参与过任何话题哦！");
    EXPECT_EQ(PostListKind::participated("my_comment", "2048").cacheKey, "MyParticipateTopicsCache_2048");

    const PostListKind own = PostListKind::published("my_topic", "1024");
    EXPECT_EQ(own.cacheKey, "MyPublishedTopicsCache_1024");
    EXPECT_EQ(own.delFlag, 1);
    EXPECT_EQ(own.emptyText, "您还没有发表过任何话题哦！");

    const PostListKind board = PostListKind::board("31");
    EXPECT_EQ(board.topicClass, "bbs");
    EXPECT_EQ(board.cacheKey, "BbsCache_31");
    EXPECT_EQ(board.idParameter, (QVariantMap{{"club_id", "31"}}));
}

TEST_F(PostListTest, CachedPageShowsAtOnceThenTheServersReplacesIt)
{
    source.cache.insert(cacheKey, FakePostListSource::page({FakePostListSource::topic("1"), FakePostListSource::topic("2")}, 1));
    auto posts = list();
    posts->firstPage();
    EXPECT_EQ(ids(*posts), QStringList({"1", "2"}));
    EXPECT_EQ(posts->currentPage(), 1);
    EXPECT_TRUE(posts->isBusy());
    ASSERT_EQ(source.sent.size(), 1);
    EXPECT_EQ(source.sent[0].parameters,
              (QVariantMap{{"topic_class", "friend"}, {"user_id", "1024"}, {"page", "1"}}));

    const QVariantMap reply = FakePostListSource::page({FakePostListSource::topic("3")}, "2");
    source.answer(reply);
    EXPECT_EQ(ids(*posts), QStringList({"3"}));
    EXPECT_EQ(posts->currentPage(), 2);
    EXPECT_FALSE(posts->isBusy());
    EXPECT_EQ(source.cache.value(cacheKey), reply);
    EXPECT_EQ(observer.events, QStringList({"rows", "started first", "rows", "ended first"}));
}

TEST_F(PostListTest, OfflineKeepsTheCachedRowsAndSendsNothing)
{
    source.cache.insert(cacheKey, FakePostListSource::page({FakePostListSource::topic("1")}, 4));
    source.reachable = false;
    auto posts = list();
    posts->firstPage();
    EXPECT_EQ(ids(*posts), QStringList({"1"}));
    EXPECT_EQ(posts->currentPage(), 4);
    EXPECT_TRUE(source.sent.isEmpty());
    EXPECT_FALSE(posts->isBusy());
    EXPECT_EQ(observer.events, QStringList({"rows", "started first", "offline first", "ended first"}));

    for (Load pull : {Load::Refresh, Load::More}) {
        observer.events.clear();
        pull == Load::Refresh ? posts->refresh() : posts->loadMore();
        EXPECT_EQ(observer.events, QStringList({"offline " + loadName(pull), "ended " + loadName(pull)}));
    }
    EXPECT_TRUE(source.sent.isEmpty());
}

TEST_F(PostListTest, EmptyServerPageAfterACachedOneEmptiesTheRowsAndTheCache)
{
    source.cache.insert(cacheKey, FakePostListSource::page({FakePostListSource::topic("1")}, 1));
    auto posts = list();
    posts->firstPage();
    source.answer(FakePostListSource::page({}, 1));
    EXPECT_TRUE(posts->rows().isEmpty());
    EXPECT_EQ(observer.events.count("empty first"), 1);
    EXPECT_TRUE(source.cache.value(cacheKey).value("topic_list").toList().isEmpty());
    // The page counter stays as the cached page set it.
    EXPECT_EQ(posts->currentPage(), 1);

    // The next opening shows the cached empty page silently; only the server's says so.
    observer.events.clear();
    auto again = list();
    again->firstPage();
    EXPECT_FALSE(observer.events.contains("empty first"));
    source.answer(QVariantMap{});
    EXPECT_EQ(observer.events.count("empty first"), 1);
}

TEST_F(PostListTest, RefreshReplacesTheRowsWithoutReadingTheCache)
{
    auto posts = list();
    posts->firstPage();
    source.answer(FakePostListSource::page({FakePostListSource::topic("1")}, 1));
    source.cache.insert(cacheKey, FakePostListSource::page({FakePostListSource::topic("old")}));
    observer.events.clear();

    posts->refresh();
    EXPECT_EQ(source.sent.last().parameters.value("page"), "1");
    EXPECT_EQ(observer.events, QStringList());
    source.answer(FakePostListSource::page({}, 1));
    EXPECT_TRUE(posts->rows().isEmpty());
    EXPECT_EQ(observer.events, QStringList({"rows", "empty refresh", "ended refresh"}));
    EXPECT_TRUE(source.cache.value(cacheKey).value("topic_list").toList().isEmpty());
}

TEST_F(PostListTest, LoadMoreSendsTheLastRowsRawStampAndAppends)
{
    auto posts = list(PostListKind::forCategory("user_topic", "88"));
    // An empty list asks without a stamp.
    posts->loadMore();
    EXPECT_EQ(source.sent.last().parameters,
              (QVariantMap{{"topic_class", "user_topic"}, {"user_id", "1024"}, {"view_id", "88"}}));
    source.answer(FakePostListSource::page({FakePostListSource::topic("1", "2026-12-14 08:30:05")}, 1));
    EXPECT_EQ(ids(*posts), QStringList({"1"}));

    posts->loadMore();
    const QVariantMap more = source.sent.last().parameters;
    EXPECT_EQ(more.value("last_update_time"), "2026-12-14 08:30:05");
    EXPECT_FALSE(more.contains("page"));
    source.answer(FakePostListSource::page({FakePostListSource::topic("2")}, 3));
    EXPECT_EQ(ids(*posts), QStringList({"1", "2"}));
    EXPECT_EQ(posts->currentPage(), 3);
    EXPECT_TRUE(source.cache.isEmpty());

    // An empty page appends nothing and says nothing; one without "page" resets the counter.
    observer.events.clear();
    posts->loadMore();
    source.answer(FakePostListSource::page({}, QVariant()));
    EXPECT_EQ(ids(*posts), QStringList({"1", "2"}));
    EXPECT_EQ(posts->currentPage(), 0);
    EXPECT_EQ(observer.events, QStringList({"rows", "ended more"}));
}

TEST_F(PostListTest, OneRequestAtATimeAndRefusedPullsLetGo)
{
    auto posts = list();
    posts->firstPage();
    observer.events.clear();
    posts->firstPage();
    posts->refresh();
    posts->loadMore();
    posts->deleteTopic("1");
    EXPECT_EQ(source.sent.size(), 1);
    EXPECT_EQ(observer.events, QStringList({"ended refresh", "ended more"}));

    source.answer(FakePostListSource::page({FakePostListSource::topic("1")}));
    // A comment being sent holds the list too.
    ASSERT_TRUE(posts->hold());
    EXPECT_FALSE(posts->hold());
    posts->loadMore();
    EXPECT_EQ(source.sent.size(), 1);
    posts->release();
    posts->loadMore();
    EXPECT_EQ(source.sent.size(), 2);
}

TEST_F(PostListTest, FailuresAreToldByLoadAndAKickedSessionOnlySignsOut)
{
    auto posts = list();
    posts->firstPage();
    source.fail("服务器忙");
    EXPECT_EQ(observer.events.last(2), QStringList({"failed first 服务器忙", "ended first"}));
    EXPECT_EQ(posts->currentPage(), 0);
    EXPECT_FALSE(posts->isBusy());

    posts->refresh();
    source.fail("Internal error");
    EXPECT_EQ(observer.events.last(2), QStringList({"failed refresh Internal error", "ended refresh"}));

    // A success without a dictionary is a failure too.
    posts->loadMore();
    source.answer(QVariant());
    EXPECT_EQ(observer.events.last(2), QStringList({"failed more ", "ended more"}));

    observer.events.clear();
    posts->loadMore();
    source.fail(FakePostListSource::kickedText());
    EXPECT_EQ(observer.events, QStringList({"kicked"}));
}

TEST_F(PostListTest, RowsAreBuiltWithTheKindsMarks)
{
    const QVariantMap reply = FakePostListSource::page({FakePostListSource::topic("1")});
    struct Case {
        PostListKind kind;
        int delFlag, clubNameFlag;
    };
    for (const Case& c : {Case{PostListKind::forCategory("my_topic", {}), 1, 1},
                          Case{PostListKind::forCategory("club_essence", "5"), 0, 0},
                          Case{PostListKind::participated("my_comment", "1024"), 0, 1},
                          Case{PostListKind::published("my_topic", "1024"), 1, 1}}) {
        auto posts = list(c.kind);
        posts->firstPage();
        source.answer(reply);
        ASSERT_EQ(posts->count(), 1);
        EXPECT_EQ(posts->rowAt(0)->posts()->delFlag(), c.delFlag) << c.kind.cacheKey.toStdString();
        EXPECT_EQ(posts->rowAt(0)->posts()->clubNameFlag(), c.clubNameFlag) << c.kind.cacheKey.toStdString();
    }
}

TEST_F(PostListTest, OwnListsAskForTheirUser)
{
    auto posts = list(PostListKind::participated("my_comment", "2048"));
    posts->firstPage();
    EXPECT_EQ(source.sent.last().parameters,
              (QVariantMap{{"topic_class", "my_comment"}, {"user_id", "2048"}, {"page", "1"}}));
}

TEST_F(PostListTest, DeletedTopicLeavesTheRowsAndTheCachedPageByItsId)
{
    const QString key = PostListKind::published("my_topic", "1024").cacheKey;
    auto posts = list(PostListKind::published("my_topic", "1024"));
    posts->firstPage();
    source.answer(FakePostListSource::page({FakePostListSource::topic("a"), FakePostListSource::topic("b"),
                                            FakePostListSource::topic("c")}));
    // The user asks to delete "b" (row 1); a refresh moves it before he confirms.
    posts->refresh();
    source.answer(FakePostListSource::page({FakePostListSource::topic("x"), FakePostListSource::topic("y"),
                                            FakePostListSource::topic("b")}));
    observer.events.clear();
    posts->deleteTopic("b");
    EXPECT_EQ(source.sent.last().path, "topic_del");
    EXPECT_EQ(source.sent.last().parameters, (QVariantMap{{"user_id", "1024"}, {"topic_id", "b"}, {"page", "1"}}));
    source.answer(QVariantMap{{"ok", 1}});
    EXPECT_EQ(ids(*posts), QStringList({"x", "y"}));
    QStringList cached;
    for (const QVariant& t : source.cache.value(key).value("topic_list").toList())
        cached << t.toMap().value("topic_id").toString();
    EXPECT_EQ(cached, QStringList({"x", "y"}));
    EXPECT_EQ(observer.events, QStringList({"started delete", "rows", "ended delete"}));

    // A refused deletion keeps the row.
    posts->deleteTopic("x");
    source.fail("不能删除");
    EXPECT_EQ(ids(*posts), QStringList({"x", "y"}));
    EXPECT_EQ(observer.events.last(2), QStringList({"failed delete 不能删除", "ended delete"}));

    source.reachable = false;
    posts->deleteTopic("x");
    EXPECT_EQ(observer.events.last(), "offline delete");
}

TEST_F(PostListTest, RowChangesFollowTheFrameOrThePostAndIgnoreStaleOnes)
{
    auto posts = list(PostListKind::forCategory("my_collect", {}));
    posts->firstPage();
    source.answer(FakePostListSource::page({FakePostListSource::topic("1"), FakePostListSource::topic("2")}));
    const PostList::Row first = posts->rowAt(0);

    // A like relays the row out: a new frame on the same post, told as a change of that row alone.
    first->posts()->setLikeList(QVariantList{QVariantMap{{"user_id", "1024"}, {"account_name", "owner_li"}}});
    observer.events.clear();
    ASSERT_TRUE(posts->relayout(first.get()));
    EXPECT_EQ(observer.events, QStringList{"row 0"});
    observer.events.clear();
    ASSERT_TRUE(posts->relayout(posts->rowAt(1).get()));
    EXPECT_EQ(observer.events, QStringList{"row 1"});
    EXPECT_NE(posts->rowAt(0).get(), first.get());
    EXPECT_EQ(posts->rowAt(0)->posts(), first->posts());
    EXPECT_EQ(posts->rowAt(0)->likersRowHeight(), 30);
    // A late undo with the frame the cell still holds finds the row by its post.
    EXPECT_TRUE(posts->relayout(first.get()));

    // The details screen's copy of a post replaces its row, by object or by the row it opened.
    auto edited = std::make_shared<Posts>(*posts->rowAt(1)->posts());
    edited->setReviewCount(9);
    EXPECT_TRUE(posts->replacePosts(edited, 1));
    EXPECT_EQ(posts->rowAt(1)->posts()->reviewCount(), 9);
    EXPECT_FALSE(posts->replacePosts(std::make_shared<Posts>(FakePostListSource::topic("99")), 1));

    // After a refresh the old frames and posts belong to no row.
    const PostList::Row stale = posts->rowAt(0);
    posts->refresh();
    source.answer(FakePostListSource::page({FakePostListSource::topic("1")}));
    observer.events.clear();
    EXPECT_FALSE(posts->relayout(stale.get()));
    EXPECT_FALSE(posts->removeRow(stale.get()));
    EXPECT_TRUE(observer.events.isEmpty());
    EXPECT_TRUE(posts->removeRow(posts->rowAt(0).get()));
    EXPECT_TRUE(posts->rows().isEmpty());
}

TEST_F(PostListTest, RepliesToAListThatIsGoneAreDropped)
{
    auto posts = list();
    posts->firstPage();
    posts.reset();
    source.answer(FakePostListSource::page({FakePostListSource::topic("1")}));
    EXPECT_TRUE(source.cache.isEmpty());
}

// The server tells that a post is gone only in its words, under its general code, to a request
// that names the post: those words for that post take it out of every list, its kept first page
// too, and a page read before (the kept one, or a late answer) no longer brings it back.
TEST_F(PostListTest, APostTheServerSaidIsGoneLeavesEveryListAndItsKeptPage)
{
    const PostListKind collected = PostListKind::forCategory("my_collect", QString());
    auto friends = list();
    auto collections = list(collected);
    friends->firstPage();
    collections->firstPage();
    source.answer(FakePostListSource::page({FakePostListSource::topic("a"), FakePostListSource::topic("b"),
                                            FakePostListSource::topic("c")}));
    source.answer(FakePostListSource::page({FakePostListSource::topic("b"), FakePostListSource::topic("d")}));

    // Other refusals about a post, and the words about no post, change nothing.
    const struct {
        QString topicId;
        QString failure;
        bool gone;
    } answers[] = {
        {"c", "该话题已被删除！", false},
        {"c", "无法查看该圈子的话题！", false},
        {"c", "该圈子不存在！", false},
        {"c", "亲，网络不给力哦！", false},
        {"c", "该话题已不存在", false},
        {"", "该话题已不存在！", true},
        {"b", "该话题已不存在！", true},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.failure.toStdString());
        EXPECT_EQ(GonePosts::heard(answer.topicId, answer.failure), answer.gone);
    }
    EXPECT_TRUE(GonePosts::isGone("b"));
    EXPECT_FALSE(GonePosts::isGone("c"));
    EXPECT_FALSE(GonePosts::isGone(""));

    observer.events.clear();
    EXPECT_TRUE(friends->dropGonePosts());
    EXPECT_TRUE(collections->dropGonePosts());
    EXPECT_EQ(ids(*friends), QStringList({"a", "c"}));
    EXPECT_EQ(ids(*collections), QStringList({"d"}));
    EXPECT_EQ(observer.events, QStringList({"rows", "rows"}));
    const auto cachedIds = [this](const QString& key) {
        QStringList cached;
        for (const QVariant& t : source.cache.value(key).value("topic_list").toList())
            cached << t.toMap().value("topic_id").toString();
        return cached;
    };
    EXPECT_EQ(cachedIds(cacheKey), QStringList({"a", "c"}));
    EXPECT_EQ(cachedIds(collected.cacheKey), QStringList({"d"}));
    EXPECT_FALSE(friends->dropGonePosts()) << "told again with nothing left to drop";

    // A list opened later shows its kept page without it, and a page the server made before the
    // deletion, answered late, does not bring it back either.
    const PostListKind hot = PostListKind::forCategory("hot", QString());
    source.cache.insert(hot.cacheKey, FakePostListSource::page({FakePostListSource::topic("b"), FakePostListSource::topic("e")}));
    auto later = list(hot);
    later->firstPage();
    EXPECT_EQ(ids(*later), QStringList({"e"}));
    source.answer(FakePostListSource::page({FakePostListSource::topic("e"), FakePostListSource::topic("b")}));
    EXPECT_EQ(ids(*later), QStringList({"e"}));
    later->loadMore();
    source.answer(FakePostListSource::page({FakePostListSource::topic("b"), FakePostListSource::topic("f")}, 2));
    EXPECT_EQ(ids(*later), QStringList({"e", "f"}));
}

} // namespace
