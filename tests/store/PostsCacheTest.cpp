#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "store/DBUser.h"
#include "store/PostsCache.h"
#include "store/QuenvarDB.h"
#include "store/SqliteDatabase.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

int storedRows(const QString& key)
{
    SqliteDatabase db(AppHome::documentFilePath("postCache.sqlite"));
    db.open();
    SqliteResultSet rs = db.executeQuery("SELECT count(*) FROM t_posts WHERE key = ?", {key});
    return rs.next() ? rs.intForColumnIndex(0) : -1;
}

QVariantMap firstPage(int page)
{
    return {{"page", page},
            {"topics", QVariantList{QVariantMap{{"id", qint64(12)}, {"title", "O'Neil's \"first\" post"},
                                                {"score", 4.5}, {"closed", false}, {"picture", NullMarker::value()}},
                                    "plain"}},
            {"circle", QVariantMap{{"name", "跑步"}, {"members", qint64(25)}}}};
}

TEST(PostsCacheTest, NothingStoredReadsAsNothingAndMakesTheFile)
{
    EXPECT_TRUE(PostsCache::shareCache().dicWithKey("CircleEssenceCache_12").isEmpty());
    EXPECT_TRUE(QFile::exists(AppHome::documentFilePath("postCache.sqlite")));
    EXPECT_EQ(storedRows("CircleEssenceCache_12"), 0);
}

TEST(PostsCacheTest, StoredReplyComesBackEqual)
{
    PostsCache::shareCache().setDic(firstPage(1), "CircleEssenceCache_12");
    const QVariantMap read = PostsCache::shareCache().dicWithKey("CircleEssenceCache_12");
    EXPECT_EQ(read, firstPage(1));
    EXPECT_TRUE(NullMarker::is(read.value("topics").toList().first().toMap().value("picture")));
    EXPECT_TRUE(PostsCache::shareCache().dicWithKey("CircleEssenceCache_13").isEmpty());
}

TEST(PostsCacheTest, StoringAgainReplacesTheOneRow)
{
    PostsCache::shareCache().setDic(firstPage(1), "BbsCache_3");
    PostsCache::shareCache().setDic(firstPage(2), "BbsCache_3");
    EXPECT_EQ(storedRows("BbsCache_3"), 1);
    EXPECT_EQ(PostsCache::shareCache().dicWithKey("BbsCache_3").value("page"), QVariant(qint64(2)));
}

TEST(PostsCacheTest, Deleting)
{
    PostsCache& cache = PostsCache::shareCache();
    cache.setDic(firstPage(1), "MyPublishedTopicsCache_7");
    cache.setDic(firstPage(1), "MyParticipateTopicsCache_7");
    cache.deleteForkey("MyPublishedTopicsCache_7");
    EXPECT_TRUE(cache.dicWithKey("MyPublishedTopicsCache_7").isEmpty());
    EXPECT_FALSE(cache.dicWithKey("MyParticipateTopicsCache_7").isEmpty());
    cache.deleteAllDicCache();
    EXPECT_TRUE(cache.dicWithKey("MyParticipateTopicsCache_7").isEmpty());
}

TEST(PostsCacheTest, UnreadableEntryReadsAsNothing)
{
    PostsCache::shareCache().setDic(firstPage(1), "BbsCache_4");
    {
        SqliteDatabase db(AppHome::documentFilePath("postCache.sqlite"));
        db.open();
        db.executeUpdate("UPDATE t_posts SET dic = ?", {QByteArray("\x01garbage")});
    }
    EXPECT_TRUE(PostsCache::shareCache().dicWithKey("BbsCache_4").isEmpty());
}

TEST(PostsCacheTest, FollowsTheAppHome)
{
    PostsCache::shareCache().setDic(firstPage(1), "BbsCache_5");
    QTemporaryDir other;
    AppHome::setPath(other.path());
    EXPECT_TRUE(PostsCache::shareCache().dicWithKey("BbsCache_5").isEmpty());
    AppHome::setPath(TestEnvironment::homePath());
    EXPECT_FALSE(PostsCache::shareCache().dicWithKey("BbsCache_5").isEmpty());
}

// Pages belong to the account that was signed in when they were stored, however the owner
// changed afterwards; rows of files made before owners were kept belong to nobody.
TEST(PostsCacheTest, AnotherAccountReadsNothing)
{
    QuenvarDB().createDataBase();
    const auto signIn = [](const QString& serverId) {
        DBUser().saveUserInfo({{"serverID", serverId}, {"account_name", "user" + serverId}}, 0);
    };
    PostsCache& cache = PostsCache::shareCache();
    signIn("1024");
    ASSERT_EQ(DBUser().getUserServerID(), "1024");
    cache.setDic(firstPage(1), "PostsListCache_friend_(null)");
    EXPECT_FALSE(cache.dicWithKey("PostsListCache_friend_(null)").isEmpty());

    DBUser().deleteUserWithId("1024");
    EXPECT_TRUE(cache.dicWithKey("PostsListCache_friend_(null)").isEmpty());
    signIn("2048");
    EXPECT_TRUE(cache.dicWithKey("PostsListCache_friend_(null)").isEmpty());
    cache.setDic(firstPage(2), "PostsListCache_friend_(null)");
    EXPECT_EQ(cache.dicWithKey("PostsListCache_friend_(null)").value("page"), QVariant(qint64(2)));
    EXPECT_EQ(storedRows("PostsListCache_friend_(null)"), 1);

    {
        SqliteDatabase db(AppHome::documentFilePath("postCache.sqlite"));
        db.open();
        db.executeUpdate("UPDATE t_posts SET owner = NULL");
    }
    EXPECT_TRUE(cache.dicWithKey("PostsListCache_friend_(null)").isEmpty());
}

} // namespace
