#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreTransaction.h"
#include "support/QtPrinters.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;

namespace {

class StoreTransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        ASSERT_TRUE(other.open());
    }

    // What another reader of the file sees: only what is committed.
    int committedFriends()
    {
        SqliteResultSet rs = other.executeQuery(QStringLiteral("SELECT count(*) FROM Friend"));
        return rs.next() ? rs.intForColumnIndex(0) : -1;
    }

    static bool addFriend(const QString& id)
    {
        return db().executeUpdate(QStringLiteral("INSERT INTO Friend(user_id) VALUES (?)"), {id});
    }

    SqliteDatabase other{QuenvarDBManager::defaultDBManager()->name()};
};

TEST_F(StoreTransactionTest, RowsOfOneScopeCommitTogetherAtItsEnd)
{
    {
        const StoreTransaction outer;
        addFriend("1");
        {
            const StoreTransaction inner;
            addFriend("2");
        }
        // The inner scope ends inside the outer one: nothing is committed yet.
        EXPECT_EQ(committedFriends(), 0);
        EXPECT_EQ(rowCount("Friend"), 2);
    }
    EXPECT_EQ(committedFriends(), 2);

    // Without a scope every statement commits by itself, as before.
    addFriend("3");
    EXPECT_EQ(committedFriends(), 3);
}

TEST_F(StoreTransactionTest, AFailingStatementLosesOnlyItsOwnRow)
{
    {
        const StoreTransaction batch;
        EXPECT_TRUE(addFriend("1"));
        EXPECT_FALSE(db().executeUpdate(QStringLiteral("INSERT INTO Friend(no_such_column) VALUES (1)")));
        EXPECT_TRUE(addFriend("2"));
    }
    EXPECT_EQ(committedFriends(), 2);
    EXPECT_EQ(column("Friend", "user_id"), (QStringList{"1", "2"}));
}

} // namespace
