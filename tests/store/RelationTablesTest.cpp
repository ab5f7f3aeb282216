#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBHealthExpert.h"
#include "store/QuenvarDB.h"
#include "store/ServerRecordConverters.h"
#include "support/QtPrinters.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;

namespace {

QVariantMap friendEntry(qint64 id, const QString& name)
{
    return {{"user_id", id}, {"user_name", name}, {"account_name", name + "-acc"}, {"height", qint64(172)},
            {"gender", qint64(1)}, {"role_type", qint64(0)}, {"waistline", "81"}, {"sign", "run"},
            {"username_im", "im" + QString::number(id)}};
}

class RelationTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { QuenvarDB().createDataBase(); }
};

TEST_F(RelationTablesTest, SavingTheSameFriendTwiceKeepsOneRow)
{
    DBFriend table;
    table.saveFriendInfo(friendEntry(7, "first"));
    QVariantMap second = friendEntry(7, "second");
    second.insert("remark", "it's O'Neil");
    table.saveFriendInfo(second);

    const QList<Friend> friends = table.getAllFriends();
    ASSERT_EQ(friends.size(), 1);
    EXPECT_EQ(friends[0].userName(), "second");
    EXPECT_EQ(friends[0].remark(), "it's O'Neil");
    EXPECT_EQ(friends[0].height(), 172);
    EXPECT_EQ(friends[0].waistline(), 81);
    EXPECT_EQ(friends[0].usernameIm(), "im7");
    EXPECT_TRUE(table.checkFriendRepeatabilityWithclubId(qint64(7)));
    EXPECT_FALSE(table.checkFriendRepeatabilityWithclubId(QVariant()));
}

// Every row as "id:key:name", in id order: which rows a save kept, changed or added.
QStringList keyedRows(const QString& table, const QString& key, const QString& name)
{
    QStringList rows;
    SqliteResultSet rs = db().executeQuery(QStringLiteral("SELECT id, %1, %2 FROM %3 ORDER BY id").arg(key, name, table));
    while (rs.next())
        rows.append(QStringLiteral("%1:%2:%3").arg(rs.stringForColumnIndex(0), rs.stringForColumnIndex(1), rs.stringForColumnIndex(2)));
    return rows;
}

TEST_F(RelationTablesTest, SaveChangesTheStoredRowInPlaceOrAddsOne)
{
    struct Case {
        const char* what;
        QStringList storedBefore;  // INSERT value lists for (key, name), in order
        QVariant savedKey;
        QStringList expected;      // "id:key:name"
    };
    const QList<Case> cases{
        {"into an empty table", {}, qint64(7), {"1:7:new"}},
        {"over the same key", {"('7', 'old')"}, qint64(7), {"1:7:new"}},
        {"the key given as text", {"('7', 'old')"}, QStringLiteral("7"), {"1:7:new"}},
        {"beside other keys", {"('6', 'six')", "('8', 'eight')"}, qint64(7), {"1:6:six", "2:8:eight", "3:7:new"}},
        // Left by an older version that stored a key twice: both change, none is added.
        {"over a doubled key", {"('7', 'a')", "('9', 'nine')", "('7', 'b')"}, qint64(7), {"1:7:new", "2:9:nine", "3:7:new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"Friend", "Circle"}) {
            SCOPED_TRACE(table);
            const bool friends = QLatin1String(table) == QLatin1String("Friend");
            const QString key = friends ? QStringLiteral("user_id") : QStringLiteral("club_id");
            const QString name = friends ? QStringLiteral("user_name") : QStringLiteral("club_name");
            db().executeUpdate(QStringLiteral("DELETE FROM %1").arg(table));
            db().executeUpdate(QStringLiteral("DELETE FROM sqlite_sequence"));
            for (const QString& values : c.storedBefore)
                ASSERT_TRUE(db().executeUpdate(QStringLiteral("INSERT INTO %1(%2, %3) VALUES %4").arg(table, key, name, values)));

            if (friends)
                DBFriend().saveFriendInfo({{"user_id", c.savedKey}, {"user_name", "new"}});
            else
                DBCircle().saveCircleInfo({{"club_id", c.savedKey}, {"club_name", "new"}});

            EXPECT_EQ(keyedRows(table, key, name), c.expected);
        }
    }
}

TEST_F(RelationTablesTest, MissingValuesReadBackEmpty)
{
    DBFriend table;
    table.saveFriendInfo({{"user_id", "8"}});
    const Friend f = table.getAllFriends().value(0);
    EXPECT_EQ(f.remark(), "");
    EXPECT_EQ(f.height(), 0);
    db().executeUpdate("UPDATE Friend SET height = NULL, remark = NULL");
    EXPECT_EQ(table.getAllFriends().value(0).remark(), "");
    EXPECT_EQ(table.getAllFriends().value(0).height(), 0);
}

TEST_F(RelationTablesTest, QuotedChangesOfOneColumn)
{
    DBFriend table;
    table.saveFriendInfo(friendEntry(7, "a"));
    table.saveFriendInfo(friendEntry(8, "b"));
    table.updateRemarkWithNewRemark("Tom's brother", "7");
    table.updateSignWithNewSign("'; DELETE FROM Friend; --", "8");
    const QList<Friend> friends = table.getAllFriends();
    ASSERT_EQ(friends.size(), 2);
    EXPECT_EQ(friends[0].remark(), "Tom's brother");
    EXPECT_EQ(friends[1].sign(), "'; DELETE FROM Friend; --");
}

TEST_F(RelationTablesTest, PruningKeepsExactlyTheListed)
{
    DBFriend table;
    const QVariantList all{friendEntry(7, "a"), friendEntry(8, "b"), friendEntry(9, "c")};
    for (const QVariant& f : all)
        table.saveFriendInfo(f.toMap());

    table.deleteFriendWithArrayFriendId(all);
    EXPECT_EQ(rowCount("Friend"), 3);
    table.deleteFriendWithArrayFriendId({friendEntry(8, "b")});
    EXPECT_EQ(column("Friend", "user_id"), QStringList{"8"});
    table.deleteFriendWithArrayFriendId({});
    EXPECT_EQ(rowCount("Friend"), 0);
}

TEST_F(RelationTablesTest, ConvertedFriendRecordIsStoredUnderItsServerId)
{
    const QVariantMap record = QuenvarUserDefault::SetUserListToDic(friendEntry(42, "x"), "4");
    DBFriend().saveFriendInfo(record);
    EXPECT_EQ(column("Friend", "user_id"), QStringList{"42"});
}

TEST_F(RelationTablesTest, CircleKeepsItsMemberCountFromEitherKey)
{
    DBCircle table;
    table.saveCircleInfo({{"club_id", qint64(12)}, {"club_name", "Run"}, {"member_count", qint64(25)},
                          {"club_type", qint64(2)}, {"role_type", qint64(1)}});
    // The relation list's circle record names the count differently.
    const QVariantMap record = QuenvarUserDefault::SetUserListToDic(
        {{"club_id", qint64(13)}, {"club_name", "Swim"}, {"member_count", qint64(40)}}, "6");
    table.saveCircleInfo(record);

    const QList<Circle> circles = table.getAllCircles();
    ASSERT_EQ(circles.size(), 2);
    EXPECT_EQ(circles[0].memberCount(), 25);
    EXPECT_EQ(circles[0].clubType(), 2);
    EXPECT_EQ(circles[0].roleType(), 1);
    EXPECT_EQ(circles[1].clubName(), "Swim");
    EXPECT_EQ(circles[1].memberCount(), 40);

    db().executeUpdate("UPDATE Circle SET role_type = NULL, club_member_count = '12.9'");
    EXPECT_EQ(table.getAllCircles()[0].roleType(), 2);
    EXPECT_EQ(table.getAllCircles()[0].memberCount(), 12);

    table.deleteCircleWithArrayCircleId({record});
    EXPECT_EQ(column("Circle", "club_id"), QStringList{"13"});
}

TEST_F(RelationTablesTest, HealthExpertDefaults)
{
    DBHealthExpert table;
    table.saveHealthExpertInfo({{"user_id", qint64(3)}, {"account_name", "Dr"}, {"star_rating", 4.5}});
    EXPECT_EQ(column("HealthExpert", "star_rating"), QStringList{"4.500000"});
    EXPECT_DOUBLE_EQ(table.getAllHealthExperts()[0].starRating(), 4.5);

    db().executeUpdate("UPDATE HealthExpert SET star_rating = NULL, role_type = NULL");
    const HealthExpert expert = table.getAllHealthExperts()[0];
    EXPECT_DOUBLE_EQ(expert.starRating(), 1.0);
    EXPECT_EQ(expert.roleType(), 1);
    table.deleteHealthExpertWithHealthExpertId("3");
    EXPECT_EQ(rowCount("HealthExpert"), 0);
}



// ---- Rows kept between a save of the whole list and the next read ----

// Every friend as the page would show him, field by field.
QStringList shownFriends()
{
    QStringList shown;
    for (const Friend& f : DBFriend().getAllFriends())
        shown.append(QStringList{f.userId(), f.userName(), f.accountName(), f.avatar(), f.categoryIco(), f.birthday(),
                                 QString::number(f.height()), f.email(), f.phone(), QString::number(f.gender()), f.sign(),
                                 f.remark(), QString::number(f.roleType()), QString::number(f.waistline()),
                                 QString::number(f.hip()), f.usernameIm()}
                         .join(u'|'));
    return shown;
}

QStringList shownCircles()
{
    QStringList shown;
    for (const Circle& c : DBCircle().getAllCircles())
        shown.append(QStringList{c.clubId(), c.clubName(), c.avatar(), QString::number(c.roleType()), c.categoryIco(),
                                 QString::number(c.memberCount()), QString::number(c.clubType()), c.clubCode(),
                                 c.usernameIm()}
                         .join(u'|'));
    return shown;
}

// A statement through the shared connection that changes nothing, after which every read looks
// at the table again.
void forgetKeptRows()
{
    ASSERT_TRUE(db().executeUpdate("UPDATE Friend SET id = id WHERE 0"));
}

Friend listedFriend(const QString& id, const QString& name)
{
    Friend f;
    f.setUserId(id);
    f.setAccountName(name);
    f.setRemark(name);
    f.setSign(QString());  // no text at all: stored as an empty one
    f.setHeight(170);
    f.setUsernameIm("im" + id);
    return f;
}

TEST_F(RelationTablesTest, AReadAfterSavingTheListShowsWhatTheTableHolds)
{
    // Rows an older version left: a key stored twice, one in another form, one without a key,
    // NULLs and an emoji; the list then changes some, keeps some as they are and adds others.
    ASSERT_TRUE(db().executeUpdate("INSERT INTO Friend(user_id, account_name, remark, height, sign) VALUES "
                                   "('1', 'one', 'one', NULL, NULL), ('2', 'two', 'two', '170', ''), "
                                   "('2', 'two again', 'x', '180', 's'), ('03', 'three', 'three', '1', 'a'), "
                                   "(NULL, 'nobody', 'n', '1', 'b'), ('5', '😀', 'five', '1', 'c')"));
    struct Step {
        const char* what;
        QList<Friend> list;
    };
    const QList<Step> steps{
        {"a first list", {listedFriend("2", "二"), listedFriend("3", "三"), listedFriend("4", "😀四"), listedFriend("4", "四")}},
        {"the same list again", {listedFriend("2", "二"), listedFriend("3", "三"), listedFriend("4", "四")}},
        {"one changed, one dropped", {listedFriend("2", "二"), listedFriend("4", "肆")}},
        {"an empty list", {}},
        {"into the emptied table, a key listed twice",
         {listedFriend("7", "七"), listedFriend("8", "八"), listedFriend("7", "柒")}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        DBFriend().saveFriendList(step.list);
        const QStringList afterSave = shownFriends();
        forgetKeptRows();
        EXPECT_EQ(afterSave, shownFriends());
        EXPECT_EQ(shownFriends().size(), rowCount("Friend"));
    }
    EXPECT_EQ(column("Friend", "user_id"), QStringList({"03", "", "7", "8"}))
        << "the rows without a key or with a key in another form stay";
    EXPECT_EQ(column("Friend", "remark"), QStringList({"three", "n", "柒", "八"})) << "the later listing of a key holds";
}

// A key stored in two rows counts as unchanged only when both hold the listed values: here the
// later one does and the earlier one does not.
TEST_F(RelationTablesTest, AKeyStoredTwiceIsWrittenUnlessEveryRowOfItHoldsTheList)
{
    DBFriend().saveFriendList({listedFriend("5", "五"), listedFriend("6", "六")});
    const QString columns = "user_id, user_name, account_name, avatar, category_ico, birthday, height, email, phone, "
                            "gender, sign, remark, role_type, waistline, hip, username_im";
    ASSERT_TRUE(db().executeUpdate(QStringLiteral("INSERT INTO Friend(%1) SELECT %1 FROM Friend WHERE user_id = '6'")
                                       .arg(columns)));
    ASSERT_TRUE(db().executeUpdate("UPDATE Friend SET remark = 'old' WHERE id = "
                                   "(SELECT min(id) FROM Friend WHERE user_id = '6')"));
    ASSERT_EQ(column("Friend", "remark"), QStringList({"五", "old", "六"}));

    DBFriend().saveFriendList({listedFriend("5", "五"), listedFriend("6", "六")});
    const QStringList afterSave = shownFriends();
    EXPECT_EQ(column("Friend", "remark"), QStringList({"五", "六", "六"}));
    forgetKeptRows();
    EXPECT_EQ(afterSave, shownFriends());
}

TEST_F(RelationTablesTest, ChangesAfterTheListAreSeenByTheNextRead)
{
    DBFriend friends;
    friends.saveFriendList({listedFriend("1", "one"), listedFriend("2", "two")});
    DBCircle circles;
    circles.saveCircleList({DBCircle::circleFromDictionary({{"club_id", 9}, {"club_name", "晨跑"}})});
    ASSERT_EQ(shownFriends().size(), 2);

    friends.updateRemarkWithNewRemark("老朋友", "1");
    EXPECT_EQ(friends.getAllFriends().value(0).remark(), "老朋友");
    friends.saveFriendInfo({{"user_id", "3"}, {"account_name", "three"}});
    EXPECT_EQ(friends.getAllFriends().size(), 3);
    friends.deleteFriendWithFriendId("2");
    EXPECT_EQ(column("Friend", "user_id"), QStringList({"1", "3"}));
    EXPECT_EQ(friends.getAllFriends().size(), 2);
    ASSERT_TRUE(db().executeUpdate("DELETE FROM Friend WHERE user_id = '3'"));
    EXPECT_EQ(friends.getAllFriends().size(), 1) << "a statement of another class";

    // Writes to the circles leave the friends kept, and the other way round; each list is right.
    friends.saveFriendList({listedFriend("1", "one")});
    circles.saveCircleList({DBCircle::circleFromDictionary({{"club_id", 9}, {"club_name", "夜跑"}})});
    EXPECT_EQ(shownCircles(), QStringList{"9|夜跑||0||0|0||"});
    EXPECT_EQ(friends.getAllFriends().value(0).remark(), "one");
}
} // namespace
