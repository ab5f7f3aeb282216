// Where a signed-in account goes first, from the first-login list.
#include "account/FirstLoginRouting.h"
#include "store/QuenvarUserDefault.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Next = FirstLoginRouting::Next;
using Decision = FirstLoginRouting::Decision;

QVariantMap entry(const QString& userId, const QString& flag)
{
    return {{"user_id", userId}, {"loginIn_flag", flag}};
}

const char* name(Next next)
{
    switch (next) {
    case Next::MainScreen:
        return "main";
    case Next::CircleManagerHome:
        return "circle home";
    case Next::BindDevice:
        return "bind device";
    }
    return "?";
}

TEST(FirstLoginRoutingTest, PasswordSignInTable)
{
    const QVariantList before{entry("1024", "1")};
    const struct
    {
        bool scales;
        QVariantList list;
        int role;
        Decision expected;
    } rows[] = {
        {true, before, 2, {Next::CircleManagerHome, true}},
        {true, {}, 2, {Next::CircleManagerHome, true}},
        {true, {}, 0, {Next::MainScreen, true}},
        {false, before, 2, {Next::CircleManagerHome, false}},
        {false, before, 0, {Next::MainScreen, false}},
        {false, {}, 2, {Next::CircleManagerHome, true}},
        {false, {}, 0, {Next::BindDevice, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "scales " << row.scales << ", before " << !row.list.isEmpty() << ", role "
                                        << row.role);
        const Decision decision = FirstLoginRouting::decide(row.list, "1024", row.scales, row.role);
        EXPECT_STREQ(name(decision.next), name(row.expected.next));
        EXPECT_EQ(decision.appendsEntry, row.expected.appendsEntry);
    }
}

TEST(FirstLoginRoutingTest, RoadsWithoutRoleNeverOpenTheCircleHome)
{
    EXPECT_EQ(FirstLoginRouting::decide({}, "1024", false, std::nullopt), (Decision{Next::BindDevice, true}));
    EXPECT_EQ(FirstLoginRouting::decide({entry("1024", "1")}, "1024", false, std::nullopt),
              (Decision{Next::MainScreen, false}));
}

TEST(FirstLoginRoutingTest, OnlyTheFirstEntryOfTheAccountCountsAndIdsCompareAsNumbers)
{
    // An entry with flag 0 first: the account counts as new, however many entries follow.
    EXPECT_EQ(FirstLoginRouting::decide({entry("7", "1"), entry("1024", "0"), entry("1024", "1")}, "1024", false, 0),
              (Decision{Next::BindDevice, true}));
    EXPECT_EQ(FirstLoginRouting::decide({entry("01024", "1")}, 1024, false, 0), (Decision{Next::MainScreen, false}));
    EXPECT_EQ(FirstLoginRouting::decide({entry("1025", "1")}, "1024", false, 0), (Decision{Next::BindDevice, true}));
}

TEST(FirstLoginRoutingTest, SavingAppendsTheAccountsEntry)
{
    FirstLoginRouting::saveLoginFlag({entry("7", "1")}, 1024);
    FirstLoginRouting::saveLoginFlag(QuenvarUserDefault::getIsFirstLoginIn(), "1024");
    EXPECT_EQ(QuenvarUserDefault::getIsFirstLoginIn(),
              (QVariantList{entry("7", "1"), entry("1024", "1"), entry("1024", "1")}));
}

TEST(FirstLoginRoutingTest, RoutingSavesTheEntryOnlyWhenTheDecisionAppendsOne)
{
    QuenvarUserDefault::saveIsFirstLoginIn(QVariantList{entry("7", "1")});
    EXPECT_EQ(FirstLoginRouting::routeSignedIn("1024", false, std::nullopt), Next::BindDevice);
    EXPECT_EQ(QuenvarUserDefault::getIsFirstLoginIn(), (QVariantList{entry("7", "1"), entry("1024", "1")}));

    EXPECT_EQ(FirstLoginRouting::routeSignedIn("1024", false, std::nullopt), Next::MainScreen);
    EXPECT_EQ(QuenvarUserDefault::getIsFirstLoginIn(), (QVariantList{entry("7", "1"), entry("1024", "1")}));
}

} // namespace
