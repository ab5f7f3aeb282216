#include "ProfileScreenFixture.h"

#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/TableView.h"
#include "profile/GoalRunway.h"
#include "profile/SetGoalViewController.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/Localizable.h"

#include "support/LayoutCheck.h"
#include "support/PickerTurning.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QLabel>
#include <QTest>

namespace {

const QString kGoalPath = QStringLiteral("/api/v5/user_profiles/reset_goal.json");

QString goalText(const char* key)
{
    return Localizable::text(QLatin1String(key));
}

// The owner, weighed at 65.0 kg, with or without a goal, against a scripted server.
class SetGoalTest : public ProfileScreenFixture
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    }

    void TearDown() override
    {
        ProfileScreenFixture::TearDown();
        Clock::reset();
        Reachability::shared()->setForced(std::nullopt);
        server.reset();
    }

    void storeOwner(const QVariantMap& goal, const QString& weight = QStringLiteral("65.0"))
    {
        QVariantMap owner{{"serverID", "812"}, {"nick_name", "owner"}, {"height", "170"}, {"gender", "1"},
                          {"birthday", "1990-01-01"}, {"terminal_user_session_key", "session-1"}};
        for (auto it = goal.begin(); it != goal.end(); ++it)
            owner.insert(it.key(), it.value());
        DBUser().saveUserInfo(owner, 0);
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid("1"));
        DBData().saveUserData({{"userid", "1"}, {"weight", weight}, {"date", "2026-12-12 08:00:00"}, {"serverID", "0"}}, "1");
    }

    SetGoalViewController* open(int height = 568)
    {
        openWindow(height);
        auto* page = new SetGoalViewController;
        push(page);
        return page;
    }

    QString rowDetail(SetGoalViewController* page, const char* row)
    {
        auto* cell = TestUi::find(page->tableView(), QLatin1String(row));
        auto* detail = cell ? TestUi::find<QLabel>(cell, "detailLabel") : nullptr;
        return detail ? detail->text() : QString();
    }

    std::unique_ptr<TestHttpServer> server;
};

TEST_F(SetGoalTest, WithoutAGoalTheRowsInviteToSetOneAndTheRunnerWaitsAtTheStart)
{
    storeOwner({});
    SetGoalViewController* page = open();
    EXPECT_EQ(rowDetail(page, "goalWeightRow"), goalText("SetGoalViewController_setGoal"));
    EXPECT_EQ(rowDetail(page, "goalDateRow"), goalText("SetGoalViewController_noGoaldate"));
    EXPECT_EQ(page->currentWeightLabel()->text(), goalText("SetGoalViewController_currentWeight") + "65.0kg");
    EXPECT_EQ(QRectF(page->personIcon()->geometry()).center().x(), 30);
    EXPECT_TRUE(page->redFlag()->isVisible());
    EXPECT_TRUE(page->goalLabel()->text().isEmpty());
    EXPECT_TRUE(page->descriptionLabel()->text().isEmpty());
    TestUi::saveScreenshot(window.get(), "profile_goal_none_568");
}

// A goal a year away gives the longest date line; it ends whole before the row's arrow.
TEST_F(SetGoalTest, AGoalAYearAwayShowsItsWholeDateLine)
{
    storeOwner({{"weight_goal", "60"}, {"weight_goal_date", "2027-12-13"}, {"current_goal_weight", "70.0"}});
    SetGoalViewController* page = open();
    auto* detail = TestUi::find<QLabel>(TestUi::find(page->tableView(), "goalDateRow"), "detailLabel");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->text(), "目标日期：2027-12-13，还有365天");
    const QRectF ink = TestUi::LayoutCheck::textInk(detail);
    EXPECT_LE(ink.right(), detail->width() + 1) << "the last character is cut";
    EXPECT_LE(detail->geometry().right(), 295) << "left of the arrow";
    TestUi::saveScreenshot(window.get(), "profile_goal_year_568");
}

TEST_F(SetGoalTest, StoredGoalShowsItsRowsAndProgress)
{
    storeOwner({{"weight_goal", "60"}, {"weight_goal_date", "2027-01-12"}, {"current_goal_weight", "70.0"}});
    SetGoalViewController* page = open(480);
    EXPECT_EQ(rowDetail(page, "goalWeightRow"), goalText("SetGoalViewController_goalweight") + "60kg");
    EXPECT_TRUE(rowDetail(page, "goalDateRow").endsWith(goalText("SetGoalViewController_distanceDate").replace("%d", "30")));
    EXPECT_EQ(page->descriptionLabel()->text(), goalText("SetGoalViewController_nearProcess"));
    EXPECT_NEAR(QRectF(page->personIcon()->geometry()).center().x(), 193, 1);
    EXPECT_EQ(page->weightWhenSetGoalLabel()->text(), "70.0");
    TestUi::saveScreenshot(window.get(), "profile_goal_progress_480");
}

TEST_F(SetGoalTest, ConfirmedWeightIsSavedOnTheServerThenInTheRow)
{
    storeOwner({});
    server->on("PUT", kGoalPath, ScriptedReply::envelope(20000, QVariantMap{{"ok", "1"}}).after(100));
    SetGoalViewController* page = open();
    TestUi::tap(TestUi::find(page->tableView(), "goalWeightRow"));
    ASSERT_TRUE(page->weightPicker());
    EXPECT_EQ(page->weightPicker()->selectedRow(0), 59) << "opens at 60 kg";
    EXPECT_EQ(page->weightPicker()->numberOfRows(0), 150);
    TestUi::saveScreenshot(window.get(), "profile_goal_weight_picker_568");

    PickerTurning::turn(page->weightPicker(), 5);  // 65 kg, the current weight
    TestUi::tap(TestUi::find(page->pickerOverlay(), "sureWeightButton"));
    ASSERT_TRUE(TestUi::shownAlert());
    EXPECT_EQ(TestUi::shownAlert()->message(), goalText("SetGoalViewController_sameGoalWeight"));
    TestUi::answerAlert(0);
    EXPECT_TRUE(server->requests().isEmpty());

    PickerTurning::turn(page->weightPicker(), -7);  // 58 kg
    auto* sure = TestUi::find(page->pickerOverlay(), "sureWeightButton");
    TestUi::tap(sure);
    TestUi::tap(sure);
    ASSERT_TRUE(server->waitForRequests(1));
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.field("weight_goal"), "58");
    EXPECT_EQ(request.field("current_goal_weight"), "65.0");
    EXPECT_EQ(request.field("user_id"), "812");
    EXPECT_EQ(request.field("terminal_user_session_key"), "session-1");
    EXPECT_FALSE(request.hasField("weight_goal_date")) << "no date chosen yet";
    EXPECT_TRUE(DBUser().findWithUid("1").value("weight_goal").toString().isEmpty() ||
                DBUser().findWithUid("1").value("weight_goal").toString() == "0")
        << "the row waits for the server";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->pickerOverlay(); }, 20000));
    TestUi::settle();
    EXPECT_EQ(server->requests().size(), 1) << "the second tap sent nothing";
    const QVariantMap row = DBUser().findWithUid("1");
    EXPECT_EQ(row.value("weight_goal").toString(), "58");
    EXPECT_EQ(row.value("current_goal_weight").toString(), "65.0");
    EXPECT_EQ(rowDetail(page, "goalWeightRow"), goalText("SetGoalViewController_goalweight") + "58kg");
    EXPECT_EQ(page->goalLabel()->text(), "58");
    EXPECT_EQ(page->weightWhenSetGoalLabel()->text(), "65.0");
    EXPECT_NEAR(QRectF(page->personIcon()->geometry()).center().x(), 193.4 - 32.64 * 2, 1);
}

TEST_F(SetGoalTest, RefusedOrOfflineSaveKeepsTheStoredGoal)
{
    storeOwner({{"weight_goal", "60"}, {"weight_goal_date", "2027-01-12"}, {"current_goal_weight", "70.0"}});
    server->on("PUT", kGoalPath, ScriptedReply::envelope(40001, QVariant(), QStringLiteral("目标保存失败")));
    SetGoalViewController* page = open();
    TestUi::tap(TestUi::find(page->tableView(), "goalWeightRow"));
    PickerTurning::turn(page->weightPicker(), 3);
    TestUi::tap(TestUi::find(page->pickerOverlay(), "sureWeightButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::shownAlert() != nullptr; }, 20000));
    EXPECT_EQ(TestUi::shownAlert()->message(), "目标保存失败");
    TestUi::answerAlert(0);
    EXPECT_TRUE(page->pickerOverlay()) << "the picker stays for another try";
    EXPECT_EQ(DBUser().findWithUid("1").value("weight_goal").toString(), "60");

    Reachability::shared()->setForced(false);
    TestUi::tap(TestUi::find(page->pickerOverlay(), "sureWeightButton"));
    ASSERT_TRUE(TestUi::shownAlert());
    EXPECT_EQ(TestUi::shownAlert()->message(), goalText("noNetWork"));
    EXPECT_EQ(server->requests().size(), 1);
}

} // namespace
