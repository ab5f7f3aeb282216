#include "community/rules/Circle.h"
#include "people/MyListRowContent.h"
#include "people/ProfilePageRules.h"
#include "people/PurviewRows.h"
#include "people/RelationListReply.h"
#include "people/RelationRequests.h"
#include "people/UnreadCounts.h"
#include "people/rules/Friend.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/PropertyList.h"
#include "platform/sdk/ChatConversation.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "store/RelationRemarks.h"

#include "support/QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QVariantMap ruleEntry(const char* flag, const QVariant& value, const QVariant& selectFlag = QVariant(), const char* name = "")
{
    QVariantMap e{{"flag", flag}, {"value", value}, {"name", QString::fromUtf8(*name ? name : flag)}};
    if (selectFlag.isValid())
        e.insert("select_flag", selectFlag);
    return e;
}

// ---- Permission rows ----

TEST(PurviewRows, EntriesBecomeRowsAndMandatoryOnesStayOpenAndLocked)
{
    PurviewRows rows = PurviewRows::fromEntries({ruleEntry("my_info", "1", 1, "个人资料"), ruleEntry("my_measuring", 1, "0"),
                                                 ruleEntry("my_topic", "0"), QVariantMap{{"name", "无标记"}, {"value", "1"}},
                                                 ruleEntry("my_notice", "1")});
    EXPECT_EQ(rows.texts(), QStringList({"个人资料(必选)", "my_measuring", "my_topic", "my_notice"}))
        << "an entry without a flag has no key to be sent under and gets no row";
    EXPECT_EQ(rows.states(), QStringList({"2", "1", "0", "1"}));
    EXPECT_EQ(PurviewRows::imageName(rows.state(0)), "common_mustSelected.png");
    EXPECT_EQ(PurviewRows::imageName(rows.state(1)), "register_check.png");
    EXPECT_EQ(PurviewRows::imageName(rows.state(2)), "register_bg_check.png");

    rows.toggle(0);
    rows.toggle(1);
    rows.toggle(2);
    rows.toggle(9);
    EXPECT_EQ(rows.states(), QStringList({"2", "0", "1", "1"}));
    EXPECT_EQ(rows.parameters(), QVariantMap({{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", "1"}, {"my_notice", "1"}}));
}

TEST(PurviewRows, ParametersFollowEachEntrysOwnFlagWhateverTheOrder)
{
    const PurviewRows rows = PurviewRows::fromEntries(
        {ruleEntry("my_attention", "0"), ruleEntry("my_notice", "1"), ruleEntry("my_info", "1", 1), ruleEntry("my_measuring", "0")});
    EXPECT_EQ(rows.parameters(),
              QVariantMap({{"my_attention", "0"}, {"my_notice", "1"}, {"my_info", "1"}, {"my_measuring", "0"}}));
    EXPECT_TRUE(PurviewRows::fromEntries({}).parameters().isEmpty());
}

TEST(PurviewRows, AddPageOpensTheLastThreeAndLocksTheFirstRowsByKind)
{
    const QVariantList offered{ruleEntry("my_info", "1", 1), ruleEntry("my_measuring", "1", 1), ruleEntry("my_topic", "0"),
                               ruleEntry("my_notice", "0"), ruleEntry("my_attention", "0")};
    const struct {
        int kind;
        QStringList afterTappingEveryRow;
    } cases[] = {
        {1, {"2", "2", "0", "0", "0"}},  // a family member: the first two rows are locked
        {2, {"2", "0", "0", "0", "0"}},  // a friend: only the first; a mandatory row can be closed
    };
    for (const auto& c : cases) {
        PurviewRows rows = PurviewRows::forAddPage(offered);
        EXPECT_EQ(rows.states(), QStringList({"2", "2", "1", "1", "1"})) << c.kind;
        for (int row = 0; row < 5; ++row)
            rows.toggleOnAddPage(row, c.kind);
        EXPECT_EQ(rows.states(), c.afterTappingEveryRow) << c.kind;
    }
}

TEST(PurviewRows, AddPageSendsRowsUnderTheirOwnFlagsAndThePanelsValuesForMissingOnes)
{
    // Two entries only, in another order than the fixed five: nothing is read past them.
    PurviewRows rows = PurviewRows::forAddPage({ruleEntry("my_topic", "1"), ruleEntry("my_info", "1", 1)});
    rows.toggleOnAddPage(1, 2);
    EXPECT_EQ(rows.addPageParameters(), QVariantMap({{"my_info", "0"},
                                                     {"my_measuring", "0"},
                                                     {"my_topic", "1"},
                                                     {"my_notice", "1"},
                                                     {"my_attention", "1"}}));
}

// ---- Requests between two accounts ----

TEST(RelationRequests, TheSelfTestLooksAtAccountNameUserNamePhoneAndMailOnly)
{
    const QVariantMap owner{{"account_name", "owner_li"}, {"user_name", "13900001111"}, {"phone", "13900002222"},
                            {"email", "li@example.com"},  {"nick_name", "小李"},       {"serverID", "1024"},
                            {"height", "172"},            {"sign", ""}};
    const struct {
        const char* typed;
        bool own;
    } cases[] = {{"owner_li", true}, {"13900001111", true}, {"13900002222", true}, {"li@example.com", true},
                 {"小李", false},    {"1024", false},       {"172", false},         {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(RelationRequests::isOwnAccount(QString::fromUtf8(c.typed), owner), c.own) << c.typed;
}

TEST(RelationRequests, PanelAndProfileFriendRequestsOpenEverythingButTheMeasurements)
{
    const QVariantMap owner{{"serverID", "1024"}, {"role_type", "2"}};
    const QVariantMap flags{{"my_info", "1"}, {"my_measuring", "0"}, {"my_topic", "1"}, {"my_notice", "1"}, {"my_attention", "1"}};
    QVariantMap panel = RelationRequests::panelRequest("amy", owner, 2);
    for (auto it = flags.constBegin(); it != flags.constEnd(); ++it)
        EXPECT_EQ(panel.take(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(panel, QVariantMap({{"request_account_name", "amy"}, {"user_id", "1024"}, {"group_flag", "2"}, {"role_type", "0"}}));

    QVariantMap fromProfile = RelationRequests::profileFriendRequest({{"username", "13700000000"}, {"account_name", "amy"}}, owner);
    EXPECT_EQ(fromProfile.value("request_account_name"), "13700000000");
    EXPECT_EQ(fromProfile.value("role_type"), "2") << "the profile page sends the owner's own role";
    EXPECT_EQ(fromProfile.value("group_flag"), "2");
    EXPECT_EQ(fromProfile.value("my_measuring"), "0");
    EXPECT_EQ(RelationRequests::profileFriendRequest({{"user_id", 5}, {"account_name", "amy"}}, QVariantMap())
                  .value("role_type"),
              "0");
}

TEST(RelationRequests, TheFriendRequestAsksByUserNameElseAccountNameNeverANullText)
{
    EXPECT_EQ(RelationRequests::accountToAsk({{"username", "13700000000"}, {"account_name", "amy"}}), "13700000000");
    EXPECT_EQ(RelationRequests::accountToAsk({{"account_name", "amy"}}), "amy");
    EXPECT_EQ(RelationRequests::accountToAsk({{"username", ""}, {"account_name", "amy"}}), "amy");
    EXPECT_EQ(RelationRequests::accountToAsk({{"user_id", "5"}}), "");
}

TEST(RelationRequests, AnswersCarryEveryFlagOfTheRequestAndCircleAnswersTheirFixedKeys)
{
    const QVariantMap owner{{"serverID", "1024"}};
    const QVariantList purview{ruleEntry("my_info", "1"), ruleEntry("my_topic", 0), QVariantMap{{"value", "1"}},
                               ruleEntry("user_id", "666")};
    EXPECT_EQ(RelationRequests::requestAnswer(owner, "0", "77", purview),
              QVariantMap({{"user_id", "1024"}, {"request_flag", "0"}, {"id", "77"}, {"my_info", "1"}, {"my_topic", "0"}}))
        << "no flag replaces a key of the answer, and an entry without a flag is skipped";
    EXPECT_EQ(RelationRequests::requestAnswer(owner, "1", "77", {}),
              QVariantMap({{"user_id", "1024"}, {"request_flag", "1"}, {"id", "77"}}));
    for (const char* flag : {"0", "1"})
        EXPECT_EQ(RelationRequests::circleAnswer(owner, flag, "9"),
                  QVariantMap({{"user_id", "1024"},
                               {"request_flag", flag},
                               {"request_type", "1"},
                               {"member_category_id", "0"},
                               {"id", "9"}}));
}

TEST(RelationRequests, APermissionChangeTakesTheFriendFormForBothRelations)
{
    const PurviewRows rows = PurviewRows::fromEntries({ruleEntry("my_info", "1", 1), ruleEntry("my_notice", "0")});
    EXPECT_EQ(RelationRequests::purviewChange({{"serverID", "1024"}}, "88", rows),
              QVariantMap({{"request_flag", "friend"},
                           {"user_id", "1024"},
                           {"follow_user_id", "88"},
                           {"role_type", "0"},
                           {"my_info", "1"},
                           {"my_notice", "0"}}));
}

// ---- Unread counts ----

TEST(UnreadCounts, ConversationsWithoutUnreadMessagesHaveNoEntry)
{
    QList<ChatConversation> conversations;
    for (const auto& [chatter, unread] : {std::pair{"amy", 0}, std::pair{"bob", 2}, std::pair{"carl", 11}}) {
        ChatConversation conversation;
        conversation.chatter = chatter;
        conversation.unreadMessagesCount = unread;
        conversations << conversation;
    }
    const UnreadCounts counts = UnreadCounts::fromConversations(conversations);
    EXPECT_EQ(counts.entries(), QVariantList({QVariantMap{{"username_im", "bob"}, {"count", "2"}},
                                              QVariantMap{{"username_im", "carl"}, {"count", "11"}}}));
    EXPECT_EQ(counts.countFor("carl"), "11");
    EXPECT_EQ(counts.countFor("amy"), "");
    EXPECT_EQ(counts.countFor(""), "");
}

// ---- Friend ----

TEST(Friend, IntegerFieldsReadNumbersAndDecimalTextsAndAbsentTextsAreEmpty)
{
    const struct {
        QVariant height;
        int expected;
    } cases[] = {{QVariant("172"), 172}, {QVariant(172), 172}, {QVariant("abc"), 0}, {QVariant(), 0}};
    for (const auto& c : cases) {
        QVariantMap dic{{"user_id", "9"}};
        if (c.height.isValid())
            dic.insert("height", c.height);
        EXPECT_EQ(Friend(dic).height(), c.expected) << c.height.toString().toStdString();
    }
    const Friend bare(QVariantMap{{"user_id", "9"}, {"remark", ""}});
    for (const QString& text : {bare.userName(), bare.birthday(), bare.email(), bare.phone(), bare.sign(), bare.remark(),
                                bare.usernameIm()}) {
        EXPECT_TRUE(text.isEmpty());
        EXPECT_FALSE(text.isNull());
    }
    EXPECT_EQ(bare.waistline() + bare.hip() + bare.gender(), 0);
}

// ---- Rows of the my page ----

class RowContentTest : public ::testing::Test
{
protected:
    void SetUp() override { QuenvarDB().createDataBase(); }
    static MyListRowContent::FamilyContext context(int rows, const char* current = "1024", bool visitor = false)
    {
        MyListRowContent::FamilyContext c;
        c.rowCount = rows;
        c.currentUserServerId = current;
        c.visitorMode = visitor;
        return c;
    }
};

TEST_F(RowContentTest, FamilyRowsByPositionAndUsertype)
{
    const UnreadCounts none;
    const struct {
        QVariantMap record;
        int row;
        const char* head;
        const char* mark;
        const char* name;
        const char* signature;
        QRect signatureFrame;
    } cases[] = {
        {{{"usertype", "0"}, {"serverID", "1024"}, {"account_name", "owner_li"}, {"gender", "1"}, {"sign", ""}},
         0, "common_headPortrait_male.png", "", "owner_li", "赶紧介绍一下自己吧", QRect(60, 25, 230, 20)},
        {{{"usertype", "1"}, {"remark", "妈妈"}, {"gender", "0"}, {"sign", "不显示"}},
         1, "common_headPortrait_female.png", "", "妈妈", "", QRect(60, 25, 230, 20)},
        {{{"usertype", "2"}, {"serverID", "55"}, {"account_name", "dad_w"}, {"remark", "爸爸"}, {"sign", ""}, {"gender", "1"}},
         1, "common_headPortrait_male.png", "my_addUserTypeVIP", "dad_w", "", QRect(76, 25, 230, 20)},
        {{{"usertype", "3"}, {"remark", "宝宝"}, {"gender", "1"}}, 1, "common_headPortrait_baby.png", "my_addUserTypeBaby",
         "宝宝", "", QRect(76, 25, 230, 20)},
        {{{"usertype", "7"}, {"remark", "阿姨"}}, 1, "common_headPortrait_female.png", "", "阿姨", "", QRect(60, 25, 230, 20)},
    };
    for (const auto& c : cases) {
        const MyListRow row = MyListRowContent::familyRow(c.record, c.row, context(3), none);
        EXPECT_EQ(row.defaultImage, QString::fromUtf8(c.head)) << c.name;
        EXPECT_EQ(row.typeMark, QString::fromUtf8(c.mark)) << c.name;
        EXPECT_EQ(row.name, QString::fromUtf8(c.name));
        EXPECT_EQ(row.signature, QString::fromUtf8(c.signature)) << c.name;
        EXPECT_EQ(row.signatureFrame, c.signatureFrame) << c.name;
        EXPECT_TRUE(row.avatarUrl.isEmpty());
    }

    RelationRemarks::updateRemarkWithUserId("55", "老爸");
    const MyListRow remarked = MyListRowContent::familyRow(cases[2].record, 1, context(3), none);
    EXPECT_EQ(remarked.name, "老爸") << "a member with an account shows the owner's remark for him";

    const MyListRow visitor = MyListRowContent::familyRow(MyListRowContent::visitorEntry(), 2, context(3), none);
    EXPECT_EQ(visitor.name, "访客");
    EXPECT_EQ(visitor.defaultImage, "my_visitor.png");
    EXPECT_TRUE(visitor.tintDefaultImage);
    EXPECT_EQ(visitor.nameFrame, QRect(60, 12, 200, 26));
}

TEST_F(RowContentTest, OnlyExactLowerCasePngAndJpgAvatarsAreLoaded)
{
    const struct {
        const char* avatar;
        bool loaded;
    } cases[] = {{"http://h/a.png", true}, {"http://h/a.jpg", true}, {"http://h/a.gif", false},
                 {"http://h/a.PNG", false}, {"http://h/a.jpeg", false}, {"", false}};
    for (const auto& c : cases) {
        Friend person(QVariantMap{{"user_id", "3"}, {"avatar", c.avatar}, {"gender", 1}});
        const MyListRow row = MyListRowContent::friendRow(person, UnreadCounts());
        EXPECT_EQ(!row.avatarUrl.isEmpty(), c.loaded) << c.avatar;
        EXPECT_EQ(row.defaultImage, "common_headPortrait_male.png");
        Circle circle;
        circle.setAvatar(c.avatar);
        EXPECT_EQ(!MyListRowContent::circleRow(circle, UnreadCounts()).avatarUrl.isEmpty(), c.loaded) << c.avatar;
    }
}

TEST_F(RowContentTest, TheMeMarkFollowsTheCurrentUserOrTheVisitorAlone)
{
    const QVariantList family{QVariantMap{{"usertype", "0"}, {"serverID", "1024"}},
                              QVariantMap{{"usertype", "1"}, {"serverID", "0055"}}, MyListRowContent::visitorEntry()};
    auto marks = [&](const char* current, bool visitorMode) {
        QList<bool> shown;
        for (int i = 0; i < family.size(); ++i)
            shown << MyListRowContent::familyRow(family.at(i).toMap(), i, context(3, current, visitorMode), UnreadCounts()).showsMe;
        return shown;
    };
    EXPECT_EQ(marks("1024", false), QList<bool>({true, false, false}));
    EXPECT_EQ(marks("55", false), QList<bool>({false, true, false})) << "server ids compare as integers";
    EXPECT_EQ(marks("55", true), QList<bool>({false, false, true}));
}

TEST_F(RowContentTest, FriendAndCircleRows)
{
    ChatConversation three;
    three.chatter = "amy_im";
    three.unreadMessagesCount = 3;
    ChatConversation other;
    other.chatter = "zed_im";
    other.unreadMessagesCount = 5;
    const UnreadCounts unread = UnreadCounts::fromConversations({other, three});

    const MyListRow amy = MyListRowContent::friendRow(
        Friend(QVariantMap{{"user_id", "3"}, {"account_name", "amy"}, {"sign", "100% 开心"}, {"username_im", "amy_im"}}), unread);
    EXPECT_EQ(amy.name, "amy") << "a friend without a remark shows his account name";
    EXPECT_EQ(amy.signature, "100% 开心");
    EXPECT_EQ(amy.badge, "3");
    EXPECT_FALSE(amy.showsMe);
    EXPECT_EQ(MyListRowContent::friendRow(Friend(QVariantMap{{"user_id", "4"}, {"remark", "小艾"}}), unread).badge, "");

    Circle circle;
    circle.setClubName("跑步圈");
    const MyListRow club = MyListRowContent::circleRow(circle, unread);
    EXPECT_EQ(club.name, "跑步圈");
    EXPECT_EQ(club.nameFrame, QRect(60, 9, 200, 26));
    EXPECT_EQ(club.defaultImage, "zazAzozuv_common_circleDefaultHead.png");
    EXPECT_TRUE(club.signature.isEmpty());
}

TEST(MyListRowContent, DeleteIsOfferedOnFriendsAndOnHouseholdRowsBetweenOwnerAndVisitor)
{
    const struct {
        MyListRowContent::Kind kind;
        int rows;
        QList<bool> offered;
    } cases[] = {
        {MyListRowContent::Family, 4, {false, true, true, false}},
        {MyListRowContent::Family, 2, {false, false}},
        {MyListRowContent::Friends, 2, {true, true}},
        {MyListRowContent::Circles, 2, {false, false}},
    };
    for (const auto& c : cases) {
        QList<bool> offered;
        for (int row = 0; row < c.rows; ++row)
            offered << MyListRowContent::offersDelete(c.kind, row, c.rows);
        EXPECT_EQ(offered, c.offered) << int(c.kind) << " " << c.rows;
    }
}

// ---- The profile page's rules ----

TEST(ProfilePageRules, TheFiveEntryExampleGivesFourRowsInListOrder)
{
    const QVariantList purview{ruleEntry("my_info", "1"), ruleEntry("my_measuring", "1"), ruleEntry("my_topic", "0"),
                               ruleEntry("my_notice", "1"), ruleEntry("my_attention", "1")};
    const QList<ProfilePageRules::EntryRow> rows = ProfilePageRules::entryRows(purview);
    ASSERT_EQ(rows.size(), 4);
    using A = ProfilePageRules::RowAction;
    const QList<std::pair<QString, A>> expected{{"my_measuring", A::MeasurementData}, {"my_topic", A::NoPurview},
                                                {"my_notice", A::Nothing}, {"my_attention", A::FocusOn}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows.at(i).flag, expected.at(i).first);
        EXPECT_EQ(rows.at(i).action, expected.at(i).second) << i;
        EXPECT_EQ(rows.at(i).greyed, i == 1);
    }
    EXPECT_FALSE(ProfilePageRules::withholdsProfile(purview));
    EXPECT_TRUE(ProfilePageRules::withholdsProfile({ruleEntry("my_info", "0")}));
    EXPECT_TRUE(ProfilePageRules::entryRows({ruleEntry("my_info", "0")}).isEmpty());
}

TEST(ProfilePageRules, BarAndTitleByTypeAndGoType)
{
    using B = ProfilePageRules::Bar;
    const struct {
        const char* type;
        int goType;
        B bar;
        const char* title;
    } cases[] = {{"1", 0, B::Detection, "个人资料"}, {"2", 0, B::None, "个人资料"}, {"3", 0, B::AddFriend, "个人资料"},
                 {"3", 1, B::Answer, "验证"},       {"3", 2, B::Answer, "验证"},   {"", 0, B::LineOnly, "个人资料"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProfilePageRules::bar(c.type, c.goType), c.bar) << c.type << c.goType;
        EXPECT_EQ(ProfilePageRules::title(c.goType), QString::fromUtf8(c.title));
    }
}

TEST(ProfilePageRules, TheShownIdIsTheServerIdExceptForAStrangerNotAnsweringARequest)
{
    const QVariantMap user{{"serverID", "11"}, {"user_id", "22"}};
    EXPECT_EQ(ProfilePageRules::shownUserId("1", 0, user), "11");
    EXPECT_EQ(ProfilePageRules::shownUserId("3", 0, user), "22");
    EXPECT_EQ(ProfilePageRules::shownUserId("3", 1, user), "11");
    EXPECT_EQ(ProfilePageRules::shownUserId("3", 2, user), "22");

    const QVariantMap info = ProfilePageRules::userInfoFromFriend(
        Friend(QVariantMap{{"user_id", 9}, {"account_name", "amy"}, {"height", "160"}, {"gender", 0}}));
    EXPECT_EQ(info.value("serverID"), "9");
    EXPECT_EQ(info.value("height"), "160");
    EXPECT_EQ(info.value("nick_name"), "");
    EXPECT_FALSE(info.contains("remark"));
}

// ---- The relation list into the local tables ----

class RelationListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        DBUser().saveUserInfo({{"serverID", "1024"}, {"account_name", "owner_li"}, {"terminal_user_session_key", "k"}}, 0);
    }
    static QVariantMap reply(const QVariantList& family, const QVariantList& friends)
    {
        return {{"group_names", QVariantList{QVariantList{QVariantMap()} + family, QVariantList{QVariantMap()} + friends,
                                             QVariantList{QVariantMap()}, QVariantList{QVariantMap()}}}};
    }
};

TEST_F(RelationListTest, AReplyWithoutItsFourGroupsIsRefused)
{
    const QVariant cases[] = {QVariant(), QVariant(QVariantMap()), QVariant(QVariantMap{{"group_names", "x"}}),
                              QVariant(QVariantMap{{"group_names", QVariantList{QVariantList(), QVariantList()}}}),
                              QVariant(QVariantMap{{"group_names", QVariantList{QVariantList(), QVariantList(), QVariantList(), "x"}}})};
    for (const QVariant& data : cases)
        EXPECT_FALSE(RelationListReply::read(data).has_value());
    EXPECT_TRUE(RelationListReply::read(reply({}, {})).has_value());
}

TEST_F(RelationListTest, StoringKeepsTheOwnerRemovesWhomTheServerDropsAndUpdatesFriendsInPlace)
{
    DBUser().saveUserInfo({{"serverID", "55"}, {"nick_name", "妈妈"}}, 1);
    DBUser().saveUserInfo({{"serverID", "66"}, {"nick_name", "爸爸"}}, 1);
    DBFriend().saveFriendInfo({{"user_id", "3"}, {"account_name", "amy"}, {"sign", "旧签名"}});
    DBFriend().saveFriendInfo({{"user_id", "4"}, {"account_name", "bob"}});

    const QVariantList family{QVariantMap{{"user_id", 55}, {"nick_name", "妈妈"}},
                              QVariantMap{{"user_id", 1024}, {"account_name", "owner_li"}, {"nick_name", "冒名"}}};
    const QVariantList friends{QVariantMap{{"user_id", 3}, {"account_name", "amy"}, {"sign", "新签名"}}};
    RelationListReply::store(*RelationListReply::read(reply(family, friends)));

    DBUser users;
    EXPECT_EQ(users.findSlaveUserInfoWithUid().size(), 1);
    EXPECT_FALSE(users.checkRepeatabilityForServerid("66"));
    const QVariantMap owner = users.findWithUid("1");
    EXPECT_EQ(owner.value("terminal_user_session_key"), "k") << "the owner's row is never overwritten or deleted";
    EXPECT_EQ(owner.value("usertype"), "0");
    const QList<Friend> stored = DBFriend().getAllFriends();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().sign(), "新签名");
    EXPECT_FALSE(QuenvarUserDefault::NeedToGetB());

    RelationListReply::store(*RelationListReply::read(reply({}, {})));
    EXPECT_EQ(DBUser().findSlaveUserInfoWithUid().size(), 0);
    EXPECT_EQ(DBUser().findWithUid("1").value("serverID"), "1024") << "an empty family list keeps the owner";
}

// The remembered family list holds numbers from the server beside texts: its file is the very
// text libplist writes for what it holds.
TEST_F(RelationListTest, TheRememberedFamilyListIsTheTextLibplistWrites)
{
    const QVariantList family{
        QVariantMap{{"user_id", 55}, {"nick_name", "妈妈"}, {"gender", 1}, {"height", qint64(162)},
                    {"birthday", "1960-05-01"}, {"sign", "a<b & c>"}, {"avatar", ""}},
        QVariantMap{{"user_id", qint64(5000000000)}, {"account_name", "dad"}, {"gender", NullMarker::value()},
                    {"height", -1}, {"remark", "爸爸 \U0001F600"}},
    };
    RelationListReply::store(*RelationListReply::read(reply(family, {})));

    QFile file(PropertyListFolder::documents().filePath(QStringLiteral("currentBUser")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    const QVariantList remembered = QuenvarUserDefault::GetBUser();
    ASSERT_EQ(remembered.size(), 2);
    EXPECT_EQ(remembered.at(1).toMap().value("serverID"), qint64(5000000000));
    EXPECT_FALSE(remembered.at(1).toMap().contains("gender"));
    EXPECT_EQ(written.toStdString(), PropertyList::toXmlByLibplist(remembered).toStdString());
}

// Every row of the table, in id order, as "id|value|value...", a NULL as "NULL".
QStringList storedRows(const QString& table, const QString& columns)
{
    QStringList rows;
    SqliteResultSet rs = QuenvarDBManager::defaultDBManager()->dataBase()->executeQuery(
        QStringLiteral("SELECT id, %1 FROM %2 ORDER BY id").arg(columns, table));
    while (rs.next()) {
        QStringList values;
        for (int c = 0; c < rs.columnCount(); ++c)
            values.append(NullMarker::is(rs.objectForColumnIndex(c)) ? QStringLiteral("NULL") : rs.stringForColumnIndex(c));
        rows.append(values.join(u'|'));
    }
    return rows;
}

const QString kFriendColumns = QStringLiteral("user_id, user_name, account_name, avatar, category_ico, birthday, height, "
                                              "email, phone, gender, sign, remark, role_type, waistline, hip, username_im");
const QString kCircleColumns =
    QStringLiteral("club_id, club_name, avatar, role_type, club_type, category_ico, club_member_count, club_code, username_im");

// Each friend and circle of the list as stored: the list's own names for some keys, the names a
// person is shown under, the stock signature, and the member count under either name.
TEST_F(RelationListTest, EachListedFriendAndCircleIsStoredAsTheListDescribesIt)
{
    constexpr int kFriends = 1;
    constexpr int kCircles = 3;
    struct Case {
        int group;  // of the reply's four
        const char* what;
        QVariantMap entry;
        QString row;  // the columns of kFriendColumns or kCircleColumns after the row id
    };
    const QList<Case> cases{
        {kFriends, "every field given",
         {{"user_id", qint64(7)}, {"username", "u7"}, {"account_name", "amy"}, {"nick_name", "艾米"}, {"remark", "同事"},
          {"avatar", "a.png"}, {"category_ico", "c.png"}, {"birthday", "1990-01-02"}, {"height", qint64(165)},
          {"email", "a@b.c"}, {"phone", "138"}, {"gender", qint64(0)}, {"sign", "跑步"}, {"role_type", qint64(2)},
          {"waistline", "70"}, {"hip", 90.0}, {"username_im", "im7"}},
         // The list's own name for the login is "username"; its icon, mail and phone are not kept.
         "7|u7|amy|a.png||1990-01-02|165|||0|跑步|同事|2|70|90|im7"},
        {kFriends, "an empty remark: the nick name is shown",
         {{"user_id", "8"}, {"account_name", "bob"}, {"nick_name", "小鲍"}, {"remark", ""}, {"gender", qint64(1)}},
         "8||bob||||0|||1|很明显，这家伙没个性！|小鲍|0|0|0|"},
        {kFriends, "an empty remark and nick name: the account name",
         {{"user_id", qint64(9)}, {"account_name", "cat"}, {"nick_name", ""}, {"remark", ""}, {"sign", ""}},
         "9||cat||||0|||0|很明显，这家伙没个性！|cat|0|0|0|"},
        {kFriends, "no remark at all",
         {{"user_id", qint64(10)}, {"account_name", "dan"}, {"nick_name", "丹"}, {"sign", "早起"}},
         "10||dan||||0|||0|早起||0|0|0|"},
        {kFriends, "nulls read as missing",
         {{"user_id", qint64(11)}, {"account_name", NullMarker::value()}, {"gender", NullMarker::value()},
          {"sign", NullMarker::value()}, {"remark", NullMarker::value()}, {"height", NullMarker::value()},
          {"avatar", NullMarker::value()}, {"username_im", NullMarker::value()}},
         "11||||||0|||0|很明显，这家伙没个性！||0|0|0|"},
        {kFriends, "numbers as text with a fraction, and of the wrong kind",
         {{"user_id", qint64(12)}, {"account_name", "eve"}, {"height", "172.5"}, {"waistline", 80.6}, {"hip", "9x"},
          {"gender", "1"}, {"sign", QVariantList{"a"}}, {"remark", qint64(5)}, {"avatar", QVariantMap{{"k", 1}}}},
         "12||eve||||172|||1||5|0|80|9|"},
        {kCircles, "every field given",
         {{"club_id", qint64(12)}, {"club_name", "晨跑"}, {"avatar", "r.png"}, {"role_type", qint64(1)},
          {"club_type", qint64(2)}, {"category_ico", "i.png"}, {"member_count", qint64(25)}, {"club_code", "C12"},
          {"username_im", "club12"}, {"description", "每天"}},
         "12|晨跑|r.png|1|2|i.png|25|C12|club12"},
        {kCircles, "the count under the stored record's name",
         {{"club_id", "13"}, {"club_name", "游泳"}, {"club_member_count", "40"}},
         "13|游泳||0|0||40||"},
        {kCircles, "a null count gives way to the record's",
         {{"club_id", qint64(14)}, {"member_count", NullMarker::value()}, {"club_member_count", qint64(41)}},
         "14|||0|0||41||"},
        {kCircles, "a count of the list wins",
         {{"club_id", qint64(15)}, {"member_count", qint64(0)}, {"club_member_count", qint64(41)}},
         "15|||0|0||0||"},
        {kCircles, "no count", {{"club_id", qint64(16)}, {"member_count", NullMarker::value()}}, "16|||0|0||0||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantList groups{QVariantList{QVariantMap()}, QVariantList{QVariantMap()}, QVariantList{QVariantMap()},
                            QVariantList{QVariantMap()}};
        groups[c.group] = QVariantList{QVariantMap(), c.entry};
        RelationListReply::store(*RelationListReply::read(QVariantMap{{"group_names", groups}}));
        const QStringList rows = c.group == kFriends ? storedRows("Friend", kFriendColumns)
                                                     : storedRows("Circle", kCircleColumns);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().section(u'|', 1), c.row);
    }
}

// A later download over the rows an earlier one stored: every listed row keeps its row id and
// takes the new values, a row stored twice under one key (left by older versions) has both
// changed, a key named twice in one list makes one row with the later values, and the unlisted
// go. A key stored in another form than the list's ("05" for 5) is kept but not taken for the
// listed one, which gets its own row.
TEST_F(RelationListTest, ALaterDownloadChangesStoredRowsInPlace)
{
    auto person = [](int id, const char* name) {
        return QVariantMap{{"user_id", id}, {"account_name", name}, {"remark", name}};
    };
    auto club = [](int id, const char* name) { return QVariantMap{{"club_id", id}, {"club_name", name}}; };
    for (const bool friends : {true, false}) {
        SCOPED_TRACE(friends ? "friends" : "circles");
        const QString table = friends ? QStringLiteral("Friend") : QStringLiteral("Circle");
        const QString columns = friends ? QStringLiteral("user_id, remark") : QStringLiteral("club_id, club_name");
        auto entry = [&](int id, const char* name) { return friends ? person(id, name) : club(id, name); };
        auto download = [&](const QVariantList& entries) {
            const QVariantList group = QVariantList{QVariantMap()} + entries;
            const QVariantList none{QVariantMap()};
            const QVariantMap data{
                {"group_names", friends ? QVariantList{none, group, none, none} : QVariantList{none, none, none, group}}};
            RelationListReply::store(*RelationListReply::read(data));
        };
        QuenvarDBManager::defaultDBManager()->dataBase()->executeUpdate(QStringLiteral("DELETE FROM %1").arg(table));

        download({entry(1, "one"), entry(2, "two"), entry(3, "three")});
        const auto db = QuenvarDBManager::defaultDBManager()->dataBase();
        ASSERT_TRUE(db->executeUpdate(QStringLiteral("INSERT INTO %1(%2) VALUES ('2', 'two again'), ('05', 'five')")
                                          .arg(table, columns)));
        const QStringList before = storedRows(table, columns);
        ASSERT_EQ(before.size(), 5);
        const QString firstId = before.first().section(u'|', 0, 0);
        auto id = [&](int n) { return QString::number(firstId.toInt() + n); };

        download({entry(3, "三"), entry(2, "二"), entry(4, "four"), entry(5, "五"), entry(4, "四")});
        EXPECT_EQ(storedRows(table, columns),
                  QStringList({id(1) + "|2|二", id(2) + "|3|三", id(3) + "|2|二", id(4) + "|05|five", id(5) + "|4|四",
                               id(6) + "|5|五"}));
    }
}

} // namespace
