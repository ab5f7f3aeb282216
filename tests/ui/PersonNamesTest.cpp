#include "platform/sdk/ChatMessage.h"
#include "store/DBCircle.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/RelationRemarks.h"
#include "ui/ChatMessageNotification.h"
#include "ui/PersonNames.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The phone's people: a friend with a remark, a friend without one, a household member, a
// member a list showed (his remark kept by user id), and a circle written to at its maker's
// account.
class PersonNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        DBFriend().saveFriendInfo(QVariantMap{{"user_id", "81"}, {"account_name", "amy"}, {"remark", "阿美"},
                                              {"username_im", "quenvar81"}});
        DBFriend().saveFriendInfo(QVariantMap{{"user_id", "82"}, {"account_name", "bo"}, {"username_im", "quenvar82"}});
        DBUser().saveUserInfo({{"serverID", "90"}, {"nick_name", "爸爸"}, {"username_im", "quenvar90"}}, 1);
        RelationRemarks::updateRemarkWithUserId("83", "老周");
        PersonNames::Person member;
        member.userId = "83";
        member.chatAccount = "quenvar83";
        member.nickname = "zhou";
        PersonNames::remember(member);
        DBCircle().saveCircleInfo({{"club_id", "7"}, {"club_name", "夜跑团"}, {"username_im", "quenvar84"}});
    }
};

} // namespace

TEST_F(PersonNamesTest, APersonIsNamedByHisRemarkElseHisOwnNameElseWhatTheScreenHad)
{
    RelationRemarks::updateRemarkWithUserId("12", "老张");
    const struct {
        QVariant userId;
        const char* nickname;
        const char* fallback;
        const char* shown;
    } cases[] = {
        {"12", "zhang", "", "老张"},
        {"13", "li", "", "li"},
        {"13", "", "13900000000", "13900000000"},
        {QVariant(), "wang", "", "wang"},
    };
    for (const auto& c : cases) {
        PersonNames::Person person;
        person.userId = c.userId;
        person.nickname = c.nickname;
        person.fallback = c.fallback;
        EXPECT_EQ(PersonNames::shownName(person), QString::fromUtf8(c.shown)) << c.nickname << c.fallback;
    }
}

TEST_F(PersonNamesTest, AChatAccountIsNamedAsThePhoneKnowsThePersonBehindIt)
{
    const struct {
        const char* account;
        const char* shown;
    } cases[] = {
        {"quenvar81", "阿美"},      // a friend, by his remark
        {"quenvar82", "bo"},        // a friend without one
        {"quenvar90", "爸爸"},      // a household member
        {"quenvar83", "老周"},      // someone a list showed, by the remark kept for his user id
        {"quenvar84", "夜跑团"},    // a circle's maker writes as the circle
        {"quenvar99", "quenvar99"}, // nobody the phone knows
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PersonNames::shownNameOfChatAccount(c.account), QString::fromUtf8(c.shown)) << c.account;
        ChatMessage message;
        message.from = c.account;
        EXPECT_EQ(ChatMessageNotification::titleForMessage(message, {}), QString::fromUtf8(c.shown))
            << "the notice names him alike: " << c.account;
    }
    // In a group, the sender the phone knows is named as everywhere, anyone else by the group's name.
    const QList<ChatGroup> joined{{"g1", "晨跑团"}};
    ChatMessage inGroup;
    inGroup.isGroup = true;
    inGroup.conversationChatter = "g1";
    inGroup.from = "quenvar81";
    inGroup.groupSenderName = "amy_in_group";
    EXPECT_EQ(ChatMessageNotification::titleForMessage(inGroup, joined), "阿美(晨跑团)");
    inGroup.from = "quenvar99";
    EXPECT_EQ(ChatMessageNotification::titleForMessage(inGroup, joined), "amy_in_group(晨跑团)");

    // A private message's row: the server's name for the user behind it, under his remark.
    EXPECT_EQ(PersonNames::shownName(PersonNames::ofPrivateMessage(
                  {{"message_user_name", "quenvar85"}, {"user_id", 12}, {"account_name", "zhang"}})),
              "zhang");
    RelationRemarks::updateRemarkWithUserId("12", "老张");
    EXPECT_EQ(PersonNames::shownName(PersonNames::ofPrivateMessage(
                  {{"message_user_name", "quenvar85"}, {"user_id", 12}, {"account_name", "zhang"}})),
              "老张");
    EXPECT_EQ(PersonNames::shownName(PersonNames::ofPrivateMessage({{"message_user_name", "quenvar81"}})), "阿美")
        << "a row without the user: the phone's own knowledge of the account";
}
