#include "MeasureFixture.h"

#include "measure/WvTableAlert.h"
#include "platform/kit/Button.h"
#include "platform/kit/Window.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"

#include <QLabel>
#include <QTimer>

// Who was weighed: the owner, a family member and a member with an account of his own, shown
// by the names the account gave them; two of them carry the same name.
class WvTableAlertTest : public MeasureFixture
{
protected:
    void SetUp() override
    {
        MeasureFixture::SetUp();
        mum = addMember({{"nick_name", "mum"}, {"remark", "家人"}, {"serverID", "2001"}, {"usertype", "1"},
                         {"gender", "0"}},
                        1);
        son = addMember({{"nick_name", "son"}, {"account_name", "家人"}, {"serverID", "2002"}, {"usertype", "2"},
                         {"gender", "1"}},
                        2);
        PropertyListFolder::documents().save("familyOrFriendRemark",
                                             QVariant(QVariantMap{{"familyOrFriendRemark1024", "我"}}));
        window->show();
        QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "guest"}, {"height", "170"}});
    }

    WvTableAlert* showAlert()
    {
        auto* alert = WvTableAlert::tableAlertWithTitle(
            "是谁在称重？", "取消", [](int) { return 65.3; },
            [this](WvTableAlert*, std::optional<int>) {
                return QStringList{owner.value("id").toString(), mum.value("id").toString(), son.value("id").toString()};
            });
        alert->setHeight(300);
        alert->configureSelectionBlock([this](unsigned int position) { selections << int(position); },
                                       [this] { ++completions; });
        alert->show();
        TestUi::settle();
        return alert;
    }

    QVariantMap mum;
    QVariantMap son;
    QList<int> selections;
    int completions = 0;
};

TEST_F(WvTableAlertTest, ShowsTheWeightAndAGridOfTwoColumns)
{
    QPointer<WvTableAlert> alert = showAlert();
    EXPECT_EQ(TestUi::text(alert->findChild<QLabel*>("titleLabel")), QStringLiteral("是谁在称重？"));
    EXPECT_EQ(TestUi::text(alert->findChild<QLabel*>("weightLabel")), QStringLiteral("体重：65.3 kg"));
    EXPECT_EQ(TestUi::text(alert->cellAt(0, 0)->label), QStringLiteral("我"));
    EXPECT_EQ(TestUi::text(alert->cellAt(0, 1)->label), QStringLiteral("家人"));
    EXPECT_EQ(TestUi::text(alert->cellAt(1, 0)->label), QStringLiteral("家人"));
    EXPECT_EQ(alert->cellAt(1, 0)->pos(), QPoint(0, 80));
    EXPECT_EQ(alert->cellAt(0, 1)->pos(), QPoint(100, 0));
    EXPECT_EQ(alert->alertBg()->geometry(), QRect(20, (568 - 300) / 2, 280, 314));
    TestUi::saveScreenshot(window.get(), "user_assignment_alert");
    alert->dismissTableAlert();
}

// A tap on a person makes exactly that row the current user, even when another has the same
// name, ends visitor mode and closes the alert; the countdown stops.
TEST_F(WvTableAlertTest, TapMakesThatRowTheCurrentUser)
{
    QPointer<WvTableAlert> alert = showAlert();
    alert->tickDown();
    alert->tickDown();
    TestUi::tap(alert->cellAt(1, 0));
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), son.value("id"));
    EXPECT_FALSE(QuenvarUserDefault::IsVistorInfo());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(selections, QList<int>{2});
    TestUi::settle();
    EXPECT_TRUE(alert.isNull()) << "closed, and its countdown with it";
}

// Left alone, the cancel title counts 9 down to 0, one a second, and the eleventh tick closes it.
TEST_F(WvTableAlertTest, CountsDownAndClosesByItself)
{
    QPointer<WvTableAlert> alert = showAlert();
    EXPECT_EQ(alert->timer()->interval(), 1000);
    EXPECT_TRUE(alert->timer()->isActive());
    QStringList titles;
    for (int tick = 1; tick <= 10; ++tick) {
        alert->tickDown();
        titles << alert->cancelButton()->title();
    }
    EXPECT_EQ(titles, QStringList({"取消（9）", "取消（8）", "取消（7）", "取消（6）", "取消（5）", "取消（4）",
                                   "取消（3）", "取消（2）", "取消（1）", "取消（0）"}));
    EXPECT_EQ(completions, 0);
    alert->tickDown();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(selections.isEmpty());
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), owner.value("id")) << "nobody was chosen";
    TestUi::settle();
    EXPECT_TRUE(alert.isNull());
}

TEST_F(WvTableAlertTest, CancelClosesOnceAndHeightHasAFloor)
{
    QPointer<WvTableAlert> alert = showAlert();
    alert->tickDown();
    TestUi::tap(alert->cancelButton());
    if (alert)
        alert->tickDown();
    EXPECT_EQ(completions, 1);

    auto* other = WvTableAlert::tableAlertWithTitle("t", "c", [](int) { return 0.0; },
                                                    [](WvTableAlert*, std::optional<int>) { return QStringList(); });
    other->setHeight(40);
    EXPECT_EQ(other->height(), 60);
    other->setHeight(300);
    EXPECT_EQ(other->height(), 300);
    delete other;

    EXPECT_THROW(WvTableAlert::tableAlertWithTitle("t", "c", [](int) { return 0.0; }, nullptr), std::invalid_argument);
}
