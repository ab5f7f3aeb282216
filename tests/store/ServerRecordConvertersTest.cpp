#include "platform/foundation/NullMarker.h"
#include "store/ServerRecordConverters.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace U = QuenvarUserDefault;

namespace {

QVariantMap profile(const QVariantMap& extra = {})
{
    QVariantMap p{{"id", qint64(70)}, {"account_name", "acc"}, {"nick_name", "nick"}, {"height", qint64(170)},
                  {"gender", qint64(1)}, {"birthday", "1990-01-01"}, {"avatar", NullMarker::value()},
                  {"weight_goal", "55"}, {"user", QVariantMap{{"id", qint64(5)}, {"user_name", "inner-name"}}}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

TEST(ServerRecordConvertersTest, RegistrationReply)
{
    const QVariantMap record = U::SetRegisterServerUserToDic(
        {{"user", QVariantMap{{"id", qint64(5)}, {"user_name", "13800000000"}, {"terminal_user_session_key", "k"},
                              {"user_profile", profile()}}}});
    EXPECT_EQ(record.value("nick_name"), record.value("account_name"));
    EXPECT_EQ(record.value("account_name"), QVariant("acc"));
    EXPECT_EQ(record.value("rank"), QVariant("0"));
    EXPECT_EQ(record.value("serverID"), QVariant(qint64(5)));  // numbers stay numbers
    EXPECT_EQ(record.value("avatar"), QVariant(""));           // the null marker takes the default
    EXPECT_EQ(record.value("role_type"), QVariant("0"));
    EXPECT_EQ(record.value("waistline"), QVariant("0"));
    EXPECT_FALSE(record.contains("usertype"));
    EXPECT_FALSE(record.contains("username_im"));

    const QVariantMap bare = U::SetRegisterServerUserToDic({{"user", QVariantMap{}}});
    EXPECT_TRUE(NullMarker::is(bare.value("serverID")));
    EXPECT_TRUE(NullMarker::is(bare.value("gender")));
    EXPECT_TRUE(NullMarker::is(bare.value("infoServerid")));
    EXPECT_FALSE(bare.contains("height"));
    EXPECT_FALSE(bare.contains("birthday"));
}

struct UserTypeCase {
    const char* what;
    QVariantMap user;
    QString type;
    QString usertype;
    QVariant nickName;
    QVariant userName;
};

TEST(ServerRecordConvertersTest, SignedInUserTypes)
{
    const QVariantMap withSession{{"user_name", "outer"}, {"terminal_user_session_key", "key"}, {"user_profile", profile()}};
    const QVariantMap noSession{{"user_name", "outer"}, {"user_profile", profile({{"account_name", ""}})}};
    const QVariantMap ownAccount{{"user_name", "outer"}, {"user_profile", profile()}};
    const QVariantMap baby{{"user_name", "outer"}, {"terminal_user_session_key", "key"},
                           {"user_profile", profile({{"category_type", qint64(1)}})}};
    const std::vector<UserTypeCase> cases{
        {"session key: the account owner", withSession, QString(), "0", "acc", "inner-name"},
        {"no session, no account name: family member", noSession, QString(), "1", "nick", "outer"},
        {"no session, an account name: member with an account", ownAccount, QString(), "2", "nick", "inner-name"},
        {"baby profile wins over the session key", baby, QString(), "3", "acc", "outer"},
        {"baby profile wins over a given type", baby, "2", "3", "nick", "outer"},
        {"given type 0 reads the account name", ownAccount, "0", "0", "acc", "inner-name"},
        {"given type 1 with an account name", ownAccount, "1", "2", "nick", "inner-name"},
        {"given type 2", noSession, "2", "2", "nick", "inner-name"},
    };
    for (const UserTypeCase& c : cases) {
        const QVariantMap record = U::SetLoadServerUserInfoToDic(c.user, c.type);
        EXPECT_EQ(record.value("usertype"), QVariant(c.usertype)) << c.what;
        EXPECT_EQ(record.value("nick_name"), c.nickName) << c.what;
        EXPECT_EQ(record.value("user_name"), c.userName) << c.what;
        EXPECT_EQ(record.value("serverID"), QVariant(qint64(5))) << c.what;
        EXPECT_EQ(record.value("infoServerid"), QVariant(qint64(70))) << c.what;
        EXPECT_EQ(record.contains("terminal_user_session_key"), c.type.isNull()) << c.what;
    }
    EXPECT_EQ(U::SetLoadServerUserInfoToDic(withSession).value("terminal_user_session_key"), QVariant("key"));
    EXPECT_EQ(U::SetLoadServerUserInfoToDic(noSession).value("terminal_user_session_key"), QVariant(""));
}

TEST(ServerRecordConvertersTest, SignedInUserWithoutProfile)
{
    const QVariantMap record = U::SetLoadServerUserInfoToDic({{"terminal_user_session_key", "k"}});
    EXPECT_TRUE(NullMarker::is(record.value("gender")));
    EXPECT_TRUE(NullMarker::is(record.value("infoServerid")));
    EXPECT_FALSE(record.contains("height"));
    EXPECT_FALSE(record.contains("serverID"));
    EXPECT_FALSE(record.contains("nick_name"));
    EXPECT_EQ(record.value("weight_goal"), QVariant("0"));
}

TEST(ServerRecordConvertersTest, RelationEntries)
{
    const QVariantMap family{{"user_id", qint64(9)}, {"username", "13800000000"}, {"remark", "Mum"},
                             {"nick_name", "n"}, {"account_name", "a"}, {"sign", ""}};
    QVariantMap record = U::SetUserListToDic(family, "1");
    EXPECT_EQ(record.value("nick_name"), QVariant("Mum"));
    EXPECT_EQ(record.value("remark"), QVariant("Mum"));
    EXPECT_EQ(record.value("usertype"), QVariant("2"));  // it has an account name
    EXPECT_EQ(record.value("serverID"), QVariant(qint64(9)));
    EXPECT_EQ(record.value("user_name"), QVariant("13800000000"));
    EXPECT_EQ(record.value("infoServerid"), QVariant(""));
    EXPECT_EQ(record.value("sign"), QVariant("很明显，这家伙没个性！"));
    EXPECT_FALSE(record.contains("user_id"));

    QVariantMap unnamed = family;
    unnamed.insert("remark", "");
    unnamed.insert("nick_name", "");
    record = U::SetUserListToDic(unnamed, "1");
    EXPECT_EQ(record.value("nick_name"), QVariant("a"));
    EXPECT_EQ(record.value("remark"), QVariant("a"));

    unnamed.remove("remark");
    record = U::SetUserListToDic(unnamed, "1");
    EXPECT_FALSE(record.contains("nick_name"));

    QVariantMap friendEntry = family;
    friendEntry.insert("account_name", "");
    friendEntry.insert("category_type", NullMarker::value());
    record = U::SetUserListToDic(friendEntry, "4");
    EXPECT_EQ(record.value("usertype"), QVariant("4"));
    EXPECT_EQ(record.value("user_id"), QVariant(qint64(9)));

    friendEntry.insert("category_type", "1");
    EXPECT_EQ(U::SetUserListToDic(friendEntry, "4").value("usertype"), QVariant("3"));
}

TEST(ServerRecordConvertersTest, ExpertAndCircleRecords)
{
    const QVariantMap expert = U::SetUserListToDic(
        {{"user_id", qint64(3)}, {"account_name", "Dr"}, {"star_rating", 4.5}, {"sign", "unused"}}, "5");
    EXPECT_EQ(expert, (QVariantMap{{"user_id", qint64(3)}, {"account_name", "Dr"}, {"star_rating", 4.5}}));

    const QVariantMap club = U::SetUserListToDic({{"club_id", qint64(12)}, {"club_name", "Run"}, {"member_count", qint64(25)}}, "6");
    EXPECT_EQ(club.value("club_member_count"), QVariant(qint64(25)));
    EXPECT_FALSE(club.contains("member_count"));
    // A stored circle record converted again keeps its count.
    EXPECT_EQ(U::SetUserListToDic(club, "6").value("club_member_count"), QVariant(qint64(25)));
}

TEST(ServerRecordConvertersTest, RelationListSplitsIntoFourGroups)
{
    const QVariantList heading{QVariantMap{{"title", "heading"}}};
    const QVariantMap reply{
        {"group_names",
         QVariantList{QVariantList(heading) << QVariantMap{{"user_id", qint64(1)}, {"remark", "Dad"}},
                      QVariantList(heading) << QVariantMap{{"user_id", qint64(2)}} << QVariantMap{{"user_id", qint64(3)}},
                      heading,
                      QVariantList(heading) << QVariantMap{{"club_id", qint64(12)}, {"member_count", qint64(25)}}}}};
    const QVariantMap groups = U::SetBUserToDic(reply);
    EXPECT_EQ(groups.value("my_family").toList().size(), 1);
    EXPECT_EQ(groups.value("my_family").toList().first().toMap().value("nick_name"), QVariant("Dad"));
    EXPECT_EQ(groups.value("my_friend").toList().size(), 2);
    EXPECT_EQ(groups.value("my_friend").toList().last().toMap().value("user_id"), QVariant(qint64(3)));
    EXPECT_TRUE(groups.value("my_expert").toList().isEmpty());
    EXPECT_EQ(groups.value("my_club").toList().first().toMap().value("club_member_count"), QVariant(qint64(25)));

    const QVariantMap none = U::SetBUserToDic({});
    EXPECT_EQ(none.keys(), (QStringList{"my_club", "my_expert", "my_family", "my_friend"}));
}

} // namespace
