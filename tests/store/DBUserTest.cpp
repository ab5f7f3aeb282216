#include "platform/foundation/AppHome.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/SignOutWipe.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include <vector>

using namespace StoreTestSupport;

namespace {

QVariantMap person(const QString& serverId, const QString& nickName, const QString& usertype = "1")
{
    return {{"user_name", "u" + serverId}, {"password", "secret"}, {"usertype", usertype},
            {"terminal_user_session_key", "session-" + serverId}, {"serverID", serverId}, {"height", "170"},
            {"rank", "12.5"}, {"gender", "1"}, {"birthday", "1990-01-01"}, {"nick_name", nickName},
            {"avatar", ""}, {"weight_goal", "55.5"}, {"weight_goal_date", "2015-12-01"},
            {"infoServerid", "7" + serverId}, {"account_name", "acc" + serverId},
            {"current_goal_weight", "60.0"}, {"waistline", "80"}, {"hip", "90"}, {"qq_openid", ""},
            {"sign", "hi"}, {"remark", ""}, {"role_type", "0"}, {"username_im", "im" + serverId}};
}

class DBUserTest : public ::testing::Test
{
protected:
    void SetUp() override { QuenvarDB().createDataBase(); }
};

TEST_F(DBUserTest, OwnerSavedAfterTheWipeIsRowOne)
{
    DBUser().saveUserInfo(person("5", "first"), 1);
    DBUser().saveUserInfo(person("6", "second"), 1);
    QuenvarUserDefault::ClearAll();

    DBUser().saveUserInfo(person("100", "whatever", "9"), 0);
    const QVariantMap owner = DBUser().findWithUid("1");
    EXPECT_EQ(owner.value("id"), QVariant("1"));
    EXPECT_EQ(owner.value("usertype"), QVariant("0"));
    EXPECT_EQ(owner.value("nick_name"), QVariant("acc100"));
    EXPECT_EQ(DBUser().getUserSession(), "session-100");
    EXPECT_EQ(DBUser().getUserServerID(), "100");
}

TEST_F(DBUserTest, RecordsReadBackWithEveryColumn)
{
    DBUser().saveUserInfo(person("5", "anna"), 1);
    const QVariantMap record = DBUser().findWithUid("1");
    EXPECT_EQ(record.size(), 26);
    EXPECT_EQ(record.value("email"), QVariant("u5"));
    EXPECT_EQ(record.value("phone"), QVariant(""));
    EXPECT_EQ(record.value("weight_goal"), QVariant("55"));  // only the integer part on insert
    EXPECT_EQ(record.value("rank"), QVariant("12.5"));
    EXPECT_EQ(record.value("usertype"), QVariant("1"));
    EXPECT_EQ(DBUser().findWithServerId("5").value("nick_name"), QVariant("anna"));
}

TEST_F(DBUserTest, SignInPasswordIsNeverStored)
{
    DBUser().saveUserInfo(person("5", "anna"), 0);
    EXPECT_EQ(column("User", "password"), QStringList{""});
    db().executeUpdate("UPDATE User SET password = 'left by an old build'");
    DBUser().mergeWithUserPassword("new secret", "1");
    EXPECT_EQ(column("User", "password"), QStringList{""});
    DBUser().andUserName("13800000000", "13800000000", "typed");
    EXPECT_EQ(column("User", "user_name"), QStringList{"13800000000"});
    EXPECT_EQ(column("User", "phone"), QStringList{"13800000000"});
    EXPECT_EQ(column("User", "password"), QStringList{""});
    EXPECT_EQ(DBUser().findWithUid("1").value("password"), QVariant(""));
}

TEST_F(DBUserTest, KnownServerIdUpdatesInPlace)
{
    DBUser().saveUserInfo(person("5", "anna"), 1);
    DBUser().saveUserInfo(person("6", "bob"), 1);
    QVariantMap changed = person("0005", "anna-new", "2");
    changed.insert("terminal_user_session_key", "renewed");
    changed.insert("rank", "99.0");
    changed.insert("serverID", "5");
    DBUser().saveUserInfo(changed, 3);

    EXPECT_EQ(rowCount("User"), 2);
    const QVariantMap row = DBUser().findWithServerId("5");
    EXPECT_EQ(row.value("id"), QVariant("1"));
    EXPECT_EQ(row.value("rank"), QVariant("12.5"));  // rank is never updated this way
    EXPECT_EQ(row.value("nick_name"), QVariant("anna-new"));
    EXPECT_EQ(row.value("usertype"), QVariant("2"));  // the record's own type, not the argument
    EXPECT_EQ(row.value("terminal_user_session_key"), QVariant("renewed"));
}

// Every stored value of the rows holding a server id, as SQLite gives it back quoted: a number
// stored as a number differs from its digits stored as text.
QStringList storedValues(const QString& serverId)
{
    QStringList quoted;
    for (const QString& c : DBUser::columns())
        quoted.append(QStringLiteral("quote(%1)").arg(c));
    QStringList values;
    SqliteResultSet rs = db().executeQuery(
        QStringLiteral("SELECT %1 FROM User WHERE serverID = ? ORDER BY id").arg(quoted.join(u',')), {serverId});
    while (rs.next()) {
        for (int c = 0; c < DBUser::columns().size(); ++c)
            values.append(rs.stringForColumnIndex(c));
    }
    return values;
}

// A member saved again comes out as the update would have left him, whether or not his row
// already held those values: numbers stored as the digits a text column keeps, every column
// compared, and each row holding his server id on its own. Rows already as listed are left
// untouched.
TEST_F(DBUserTest, AKnownMemberSavedAgainIsStoredAsGivenAndAnUnchangedRowIsLeftAlone)
{
    auto with = [](QVariantMap record, const QString& key, const QVariant& value) {
        record.insert(key, value);
        return record;
    };
    const QVariantMap stored = with(with(person("5", "anna"), "height", 170), "current_goal_weight", 60.5);
    struct Case {
        const char* what;
        QVariantMap saved;
        QString column;
        QString expected;  // the column as quote() gives it back
        int rowsChanged;
    };
    const std::vector<Case> cases{
        {"the same record", stored, "height", "'170'", 0},
        {"a number given as the text it is stored as", with(stored, "height", "170"), "height", "'170'", 0},
        {"a decimal given as its text", with(stored, "current_goal_weight", "60.5"), "current_goal_weight", "'60.5'", 0},
        {"a number changed", with(stored, "height", 171), "height", "'171'", 1},
        {"a text of the same digits with a space", with(stored, "height", "170 "), "height", "'170 '", 1},
        {"the last column changed", with(stored, "username_im", "im-new"), "username_im", "'im-new'", 1},
        {"the first column changed", with(stored, "user_name", "renamed"), "user_name", "'renamed'", 1},
        {"an empty text where a text was", with(stored, "sign", ""), "sign", "''", 1},
        {"a name in other letter case", with(stored, "nick_name", "Anna"), "nick_name", "'Anna'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().executeUpdate("DELETE FROM User");
        DBUser().saveUserInfo(person("1", "owner"), 0);
        DBUser().saveUserInfo(stored, 1);
        // A second row of the same server id, which an older build could leave, is kept apart.
        db().executeUpdate("INSERT INTO User(serverID, nick_name, height) VALUES ('5', 'twin', '150')");
        const QStringList twinBefore = storedValues("5").mid(DBUser::columns().size());

        DBUser().saveUserInfo(c.saved, 1);
        const int changed = db().changes();

        const QStringList values = storedValues("5");
        ASSERT_EQ(values.size(), 2 * DBUser::columns().size());
        EXPECT_EQ(values.at(DBUser::columns().indexOf(c.column)), c.expected);
        // The twin differed from the list in every case, so it takes the listed values too.
        EXPECT_NE(values.mid(DBUser::columns().size()), twinBefore);
        EXPECT_EQ(values.at(DBUser::columns().size() + DBUser::columns().indexOf(c.column)), c.expected);
        EXPECT_EQ(changed, c.rowsChanged + 1) << "the twin is written, and the row only when it changed";
    }
}

TEST_F(DBUserTest, NickNamesAreUniqueIgnoringCase)
{
    DBUser().saveUserInfo(person("5", "anna"), 1);
    DBUser().saveUserInfo(person("6", "张三"), 1);
    DBUser().saveUserInfo(person("7", "Zoé"), 1);
    DBUser().saveUserInfo(person("8", "O'Neil"), 1);
    ASSERT_EQ(rowCount("User"), 4);

    struct Case {
        QVariant name;
        int uid;
        bool duplicate;
    };
    const std::vector<Case> cases{
        {"ANNA", 0, true},   {"Anna", 0, true},      {"anna", 1, false},  // its own row is left out
        {"anna", 2, true},   {"张三", 0, true},       {"张四", 0, false},
        {"ZOÉ", 0, true},    {"o'neil", 0, true},    {"anna ", 0, false},
        {QVariant(), 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DBUser().checkRepeatabilityForNickName(c.name, c.uid), c.duplicate) << c.name.toString().toStdString();

    DBUser().saveUserInfo(person("9", "ANNA"), 1);
    EXPECT_EQ(rowCount("User"), 4);
}

TEST_F(DBUserTest, EmptyNickNameTakesTheAccountName)
{
    DBUser().saveUserInfo(person("5", ""), 1);
    EXPECT_EQ(column("User", "nick_name"), QStringList{"acc5"});
}

TEST_F(DBUserTest, LookupsThatFindNothing)
{
    const QVariantMap none = DBUser().findWithUid("42");
    EXPECT_EQ(none.size(), 25);
    EXPECT_FALSE(none.contains("id"));
    for (auto it = none.constBegin(); it != none.constEnd(); ++it) {
        const bool zero = it.key() == "rank" || it.key() == "weight_goal";
        EXPECT_EQ(it.value(), QVariant(zero ? "0" : "")) << it.key().toStdString();
    }
    EXPECT_TRUE(DBUser().findWithNickName("nobody").isEmpty());
    EXPECT_EQ(DBUser().findUserTypeWithUid("42"), 2);
    EXPECT_EQ(DBUser().getUserSession(), "");
    EXPECT_TRUE(DBUser().getUserSession().isNull());
}

// An object that read the owner before the sign-out wipe must not hand out his key after it.
TEST_F(DBUserTest, NoSessionOnceTheOwnerIsGoneEvenForAnObjectThatReadHim)
{
    DBUser().saveUserInfo(person("100", "whatever", "9"), 0);
    DBUser reader;
    ASSERT_EQ(reader.findWithUid("1").value("id"), QVariant("1"));
    ASSERT_EQ(reader.getUserSession(), "session-100");

    QuenvarUserDefault::ClearAll();

    EXPECT_TRUE(reader.getUserSession().isNull());
}

// Every request asks for the owner's key; whatever writes it, the next request sends the new one.
TEST_F(DBUserTest, TheSessionKeyReadAfterAnyWriteIsTheStoredOne)
{
    DBUser().saveUserInfo(person("100", "owner", "0"), 0);
    QTemporaryDir otherHome;
    struct Case {
        const char* what;
        std::function<void()> write;
        QString key;  // null: no owner
    };
    const std::vector<Case> cases{
        {"a new key from the server", [] { DBUser().mergeWithUserSession("renewed", "1", "100"); }, "renewed"},
        {"plain SQL", [] { db().executeUpdate("UPDATE User SET terminal_user_session_key = 'by-hand' WHERE id = 1"); },
         "by-hand"},
        {"a change rolled back",
         [] {
             db().beginTransaction();
             DBUser().mergeWithUserSession("dropped", "1", "100");
             EXPECT_EQ(DBUser().getUserSession(), "dropped");
             db().rollback();
         },
         "by-hand"},
        {"no key", [] { db().executeUpdate("UPDATE User SET terminal_user_session_key = NULL WHERE id = 1"); }, ""},
        {"the owner gone", [] { QuenvarUserDefault::ClearAll(); }, QString()},
        {"another home",
         [&] {
             AppHome::setPath(otherHome.path());
             QuenvarDB().createDataBase();
             DBUser().saveUserInfo(person("200", "other", "0"), 0);
         },
         "session-200"},
    };
    for (const Case& c : cases) {
        DBUser().getUserSession();  // read first, as every request does
        c.write();
        const QString key = DBUser().getUserSession();
        EXPECT_EQ(key, c.key) << c.what;
        EXPECT_EQ(key.isNull(), c.key.isNull()) << c.what;
    }
    AppHome::setPath(TestEnvironment::homePath());
}

// The start's requests ask for the owner's server id one after the other; whatever writes the
// table, the next one reads the stored id, in the form the owner's record gives it.
TEST_F(DBUserTest, TheOwnersServerIdReadAfterAnyWriteIsTheStoredOne)
{
    DBUser().saveUserInfo(person("100", "owner", "0"), 0);
    QTemporaryDir otherHome;
    struct Case {
        const char* what;
        std::function<void()> write;
        QString serverId;
    };
    const std::vector<Case> cases{
        {"a family member saved", [] { DBUser().saveUserInfo(person("5", "anna"), 1); }, "100"},
        {"plain SQL", [] { db().executeUpdate("UPDATE User SET serverID = '101' WHERE id = 1"); }, "101"},
        {"a number", [] { db().executeUpdate("UPDATE User SET serverID = 102 WHERE id = 1"); }, "102"},
        {"a change rolled back",
         [] {
             db().beginTransaction();
             db().executeUpdate("UPDATE User SET serverID = '103' WHERE id = 1");
             EXPECT_EQ(DBUser().getUserServerID(), "103");
             db().rollback();
         },
         "102"},
        {"no id", [] { db().executeUpdate("UPDATE User SET serverID = NULL WHERE id = 1"); }, ""},
        {"the owner gone", [] { QuenvarUserDefault::ClearAll(); }, ""},
        {"another home",
         [&] {
             AppHome::setPath(otherHome.path());
             QuenvarDB().createDataBase();
             DBUser().saveUserInfo(person("200", "other", "0"), 0);
         },
         "200"},
    };
    for (const Case& c : cases) {
        DBUser().getUserServerID();  // read first, as the request before does
        c.write();
        EXPECT_EQ(DBUser().getUserServerID(), c.serverId) << c.what;
        DBUser reader;
        EXPECT_EQ(reader.getUserServerID(), QuenvarDB::valueToText(reader.findWithUid("1").value("serverID")))
            << c.what << ": as the owner's record gives it";
    }
    AppHome::setPath(TestEnvironment::homePath());
}

TEST_F(DBUserTest, QuotesAreStoredAndMatchedAsTyped)
{
    DBUser().saveUserInfo(person("8", "O'Neil"), 1);
    EXPECT_EQ(DBUser().findWithNickName("O'Neil").value("serverID"), QVariant("8"));
    DBUser().updateRemarkWithNewRemark("it's me'); DROP TABLE User; --", "8");
    EXPECT_EQ(column("User", "remark"), QStringList{"it's me'); DROP TABLE User; --"});
    DBUser().deleteOrAddQQOpenId("open'id");
    DBUser().mergeWithUserNumber("15.0", "1");
    EXPECT_EQ(column("User", "rank"), QStringList{"15.0"});
}

TEST_F(DBUserTest, GoalKeepsItsTextWhenSetOnItsOwn)
{
    DBUser().saveUserInfo(person("5", "anna"), 0);
    DBUser().mergeWithUserGoal({{"id", "1"}, {"current_goal_weight", "61.2"}, {"weight_goal", "55.5"},
                                {"weight_goal_date", "2016-01-01"}});
    EXPECT_EQ(column("User", "weight_goal"), QStringList{"55.5"});
    const QVariantMap owner = DBUser().findWithUid("1");
    EXPECT_EQ(owner.value("current_goal_weight"), QVariant("61.2"));
    EXPECT_EQ(owner.value("weight_goal_date"), QVariant("2016-01-01"));
}

TEST_F(DBUserTest, ListsAndFamilyReplacement)
{
    DBUser().saveUserInfo(person("100", "owner"), 0);
    DBUser().saveUserInfo(person("123", "kid"), 1);
    DBUser().saveUserInfo(person("124", "baby", "3"), 3);
    DBUser().saveUserInfo(person("", "local"), 1);

    QStringList ids;
    for (const QVariant& p : DBUser().getAllUsersWithoutBaby())
        ids.append(p.toMap().value("id").toString());
    EXPECT_EQ(ids, (QStringList{"1", "2", "4"}));
    EXPECT_EQ(DBUser().getAllUsers().first().toMap().size(), 17);
    EXPECT_EQ(DBUser().findSlaveUserInfoWithUid(), (QStringList{"2", "3", "4"}));

    DBUser().deleteUserWithArrayUserId({QVariantMap{{"serverID", "123"}}});
    // A row without a numeric server id is looked up as "0" and stays.
    EXPECT_EQ(column("User", "nick_name"), (QStringList{"acc100", "kid", "local"}));
    DBUser().deleteUserWithArrayUserId({});
    EXPECT_EQ(column("User", "nick_name"), (QStringList{"acc100", "local"}));
}

TEST_F(DBUserTest, RegisteredFamilyMembers)
{
    DBUser().saveUserInfo(person("5", "kept", "1"), 1);
    DBUser().saveUserInfo(person("6", "with-account", "2"), 2);
    EXPECT_FALSE(DBUser().isRegisteredBUser("kept"));
    EXPECT_TRUE(DBUser().isRegisteredBUser("with-account"));
    EXPECT_TRUE(DBUser().isRegisteredBUser("nobody"));
    EXPECT_TRUE(DBUser().mergeWithUserSession("s2", "2", "66"));
    EXPECT_EQ(DBUser().findWithUid("2").value("serverID"), QVariant("66"));
}

} // namespace
