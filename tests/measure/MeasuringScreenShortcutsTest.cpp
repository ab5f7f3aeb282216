// The shortcut logo of the measuring screen: its fan, who may use which shortcut, the plan and
// diary requests with the pages their replies open, the flashing plan shortcut and sharing.
#include "MeasureFixture.h"

#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "store/DBData.h"
#include "store/QuenvarUserDefault.h"
#include "support/TestHttpServer.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/ShareView.h"

#include <QLabel>

namespace {
const QString planPath = QStringLiteral("/api/v5/twentyone_plans/quickly_button.json");
const QString flashPath = QStringLiteral("/api/v5/twentyone_plans/flashing.json");
const QString diaryPath = QStringLiteral("/api/v5/foods_and_sports/day_start.json");
// How long a change of the screen may take on a machine busy with other work; a wait ends as
// soon as what it waits for shows.
constexpr int kBusyMachineMs = 10000;
} // namespace

class ShortcutsTest : public MeasureFixture
{
protected:
    void SetUp() override
    {
        MeasureFixture::SetUp();
        Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(8, 30)));
        server = std::make_unique<TestHttpServer>();
        AppSettings::set(QStringLiteral("api"), server->apiBase());
        server->on("GET", flashPath, ScriptedReply::envelope(20000, QVariantMap{{"flashing_flag", 0}}));
        UserDefaults::standard().setBool(true, "DoShowCurrentDevice");  // no prompt bar over the logo
    }
    void TearDown() override
    {
        MeasureFixture::TearDown();
        server.reset();
    }

    void openFan()
    {
        showScreen();
        ASSERT_TRUE(TestUi::tap(screen->shortCutLogoButton()));
        TestUi::settle();
        ASSERT_EQ(screen->shortcutButtons().size(), 4);
    }
    Button* shortcut(int i) { return screen->shortcutButtons().value(i); }
    int requestsTo(const QString& path)
    {
        int n = 0;
        for (const RecordedRequest& r : server->requests())
            n += r.path == path;
        return n;
    }
    // The last request to the path; the screen's own requests (the resend of unsent rows) may
    // come in between.
    RecordedRequest lastRequestTo(const QString& path)
    {
        RecordedRequest last;
        for (const RecordedRequest& r : server->requests())
            if (r.path == path)
                last = r;
        return last;
    }

    std::unique_ptr<TestHttpServer> server;
};

TEST_F(ShortcutsTest, LogoOpensTheFanAndClosesIt)
{
    openFan();
    const QPoint targets[4] = {{65, 20}, {70, 50}, {50, 75}, {20, 85}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shortcut(i)->geometry().center() + QPoint(1, 1), targets[i]) << i;
        EXPECT_EQ(shortcut(i)->size(), QSize(30, 30));
    }
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_shortcuts"));
    ASSERT_TRUE(TestUi::tap(screen->shortCutLogoButton()));
    EXPECT_TRUE(waitFor([&] { TestUi::settle(); return screen->shortcutButtons().isEmpty(); }, kBusyMachineMs));
    EXPECT_FALSE(screen->fanOpen());
}

TEST_F(ShortcutsTest, VisitorGetsAnAlertAndNoFan)
{
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "客人"}, {"gender", "1"}});
    showScreen();
    ASSERT_TRUE(TestUi::tap(screen->shortCutLogoButton()));
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), QStringLiteral("访客不能使用快捷功能！"));
    EXPECT_TRUE(screen->shortcutButtons().isEmpty());
}

TEST_F(ShortcutsTest, FamilyMembersCannotOpenThePlanOrTheDiary)
{
    const QVariantMap mum = addMember({{"serverID", "2048"}, {"nick_name", "妈妈"}, {"usertype", "1"},
                                       {"birthday", "1960-01-01"}, {"height", "160"}, {"gender", "0"}},
                                      1);
    makeCurrent(mum);
    openFan();
    const struct { int button; const char* alert; } cases[] = {{1, "主用户才有21天变型记功能哦！"}, {2, "主用户才有饮食与运动功能哦！"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(TestUi::tap(shortcut(c.button)));
        ASSERT_NE(TestUi::shownAlert(), nullptr);
        EXPECT_EQ(TestUi::shownAlert()->message(), QString::fromUtf8(c.alert));
        TestUi::answerAlert(0);
    }
    EXPECT_EQ(requestsTo(planPath) + requestsTo(diaryPath), 0);
}

TEST_F(ShortcutsTest, PlanAsksOnceAndOpensThePageOfTheReply)
{
    server->on("GET", planPath,
               ScriptedReply::envelope(20000, QVariantMap{{"quickly_flag", 2}, {"details_list", QVariantList{1}},
                                                          {"weight", QVariantList{2}}, {"foods", QVariantList{3}},
                                                          {"food_sport_record_id", 9}})
                   .after(300));
    DBData().saveUserData({{"date", "2015-05-01 08:00:00"}, {"weight", "70.0"}, {"bodyfat", "20.0"},
                           {"userid", owner.value("id")}},
                          owner.value("id").toString());
    openFan();
    ASSERT_TRUE(TestUi::tap(shortcut(1)));
    ASSERT_TRUE(TestUi::tap(shortcut(1)));  // before the reply: no second request
    EXPECT_TRUE(screen->shortcutRequestInFlight());
    screen->tapScore();  // the report waits for the shortcut too
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !screen->shortcutRequestInFlight(); }));
    EXPECT_EQ(requestsTo(planPath), 1);
    const RecordedRequest asked = lastRequestTo(planPath);
    EXPECT_EQ(asked.field("user_id"), QStringLiteral("1024"));
    EXPECT_EQ(asked.field("created_date"), QStringLiteral("2015-06-01"));
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() != screen.data(); }));
    ViewController* page = navigation->topViewController();
    EXPECT_EQ(page->objectName(), QStringLiteral("ShowDataFitnessMethodViewController"));
    EXPECT_EQ(page->property("dateStr").toString(), QStringLiteral("2015-06-02"));
    EXPECT_EQ(page->property("daysValueID").toInt(), 9);
    EXPECT_EQ(TestUi::find(screen, "shortcutIndicator"), nullptr);
}

TEST_F(ShortcutsTest, PlanRepliesThatOpenNothing)
{
    struct Case { QVariantMap reply; const char* alert; };
    const Case cases[] = {
        {{{"quickly_flag", 0}, {"measurements", QVariantList{}}}, "该账户没有已上传云端的数据，请先测量！"},
        {{{"quickly_flag", 5}}, nullptr},
    };
    openFan();
    for (const Case& c : cases) {
        server->on("GET", planPath, ScriptedReply::envelope(20000, c.reply));
        ASSERT_TRUE(TestUi::tap(shortcut(1)));
        ASSERT_TRUE(waitFor([&] { return !screen->shortcutRequestInFlight(); }));
        TestUi::settle();
        EXPECT_EQ(navigation->topViewController(), screen.data());
        if (c.alert) {
            ASSERT_NE(TestUi::shownAlert(), nullptr);
            EXPECT_EQ(TestUi::shownAlert()->message(), QString::fromUtf8(c.alert));
            TestUi::answerAlert(0);
        } else {
            EXPECT_EQ(TestUi::shownAlert(), nullptr);
        }
    }
}

TEST_F(ShortcutsTest, OfflineShortcutsAskNothing)
{
    openFan();
    Reachability::shared()->setForced(false);
    TestUi::settle();
    ASSERT_TRUE(TestUi::tap(TestUi::find(window.get(), "networkExplanation")));  // the user puts it away
    ASSERT_TRUE(waitFor([&] { TestUi::settle(); return !TestUi::find(window.get(), "networkExplanation"); }));
    ASSERT_TRUE(TestUi::tap(shortcut(2)));
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), QStringLiteral("请保持网络畅通！"));
    EXPECT_FALSE(screen->shortcutRequestInFlight());
}

TEST_F(ShortcutsTest, DiaryOpensTodayAndRemembersItsRecordAndWeight)
{
    server->on("PUT", diaryPath,
               ScriptedReply::envelope(20000, QVariantMap{{"first_current_date", "2015-03-01"}, {"current_date", "2015-06-01"},
                                                          {"food_sport_record_id", 31}, {"weight", 62.26},
                                                          {"basic_calorie", 1500}, {"foods", QVariantList{}}}));
    openFan();
    ASSERT_TRUE(TestUi::tap(shortcut(2)));
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() != screen.data(); }));
    ASSERT_EQ(requestsTo(diaryPath), 1);
    EXPECT_EQ(lastRequestTo(diaryPath).field("current_date"), QStringLiteral("2015-06-01"));
    ViewController* page = navigation->topViewController();
    EXPECT_EQ(page->objectName(), QStringLiteral("DietAndSportsMainViewController"));
    EXPECT_EQ(page->property("firstRecordDateStr").toString(), QStringLiteral("2015-03-01"));
    const QVariantList days = page->property("daysValueArray").toList();
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days.first().toMap().value("weight"), QStringLiteral("62.3"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("dietAndSportsCurrentRecordId"), QStringLiteral("31"));
    EXPECT_EQ(UserDefaults::standard().stringForKey("kDietAndSportsCurrentDayWeight"), QStringLiteral("62.260000"));
}

TEST_F(ShortcutsTest, FlashingReplyMakesTheLogoFlashAndThePlanShortcutBlink)
{
    server->on("GET", flashPath, ScriptedReply::envelope(20000, QVariantMap{{"flashing_flag", 1}}));
    showScreen();
    ASSERT_TRUE(waitFor([&] { return screen->logoFlashing(); }));
    EXPECT_EQ(lastRequestTo(flashPath).field("user_id"), QStringLiteral("1024"));
    ASSERT_TRUE(TestUi::tap(screen->shortCutLogoButton()));
    EXPECT_FALSE(screen->logoFlashing());
    EXPECT_TRUE(screen->planShortcutBlinking());
    ASSERT_TRUE(TestUi::tap(screen->shortCutLogoButton()));
    EXPECT_TRUE(waitFor([&] { return screen->logoFlashing() && screen->shortcutButtons().isEmpty(); }, kBusyMachineMs));

    // A plan page opened today: the next appearance stops the flashing and does not ask.
    UserDefaults::standard().setObject(QStringLiteral("2015-06-01"), QStringLiteral("currentDayHasUploadedMeasurementDate"));
    const int asked = requestsTo(flashPath);
    screen->viewWillAppear(false);
    TestUi::settle();
    EXPECT_FALSE(screen->logoFlashing());
    EXPECT_EQ(requestsTo(flashPath), asked);
}

TEST_F(ShortcutsTest, LeavingWithTheFanOpenClosesIt)
{
    openFan();
    screen->viewWillDisappear(false);
    screen->viewWillAppear(false);
    TestUi::settle();
    EXPECT_TRUE(screen->shortcutButtons().isEmpty());
    EXPECT_FALSE(screen->fanOpen());
}

TEST_F(ShortcutsTest, APromptSlidingInOverTheOpenFanLeavesItsButtonsToTheFinger)
{
    openFan();
    screen->messageForHaveSavedTheOnlyOne();
    QWidget* bar = TestUi::findWidget(screen, "isSelectedDeviceView");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitFor([&] { TestUi::settle(); return bar->y() == 0; }, kBusyMachineMs));
    ASSERT_TRUE(bar->geometry().contains(shortcut(0)->geometry().center())) << "the prompt lies where the share button is";
    ASSERT_TRUE(TestUi::tap(shortcut(0)));
    TestUi::settle();
    EXPECT_NE(window->findChild<ShareView*>(), nullptr);
}

TEST_F(ShortcutsTest, ShareOffersFiveTargetsAndThePictureLeavesOutTheBottom)
{
    openFan();
    ASSERT_TRUE(TestUi::tap(shortcut(0)));
    TestUi::settle();
    auto* panel = window->findChild<ShareView*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shareButtonCount(), 5);
    const QImage picture = screen->cutScreenView();
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), QSize(320, window->height() - 44));
    // The open fan is in the shared picture as the screen shows it, and on the screen it lies
    // under the panel's dimming like everything else.
    TestUi::settle();
    const QPoint fanButton = shortcut(0)->mapTo(window.get(), shortcut(0)->rect().center());
    const QImage shown = TestUi::pictureOnScreen(window.get());
    const QImage dimmed = shown.isNull() ? window->grab().toImage() : shown;
    panel->hide();
    const QImage bare = window->grab().toImage();
    panel->show();
    const QColor undimmed = bare.pixelColor(fanButton * bare.devicePixelRatio());
    EXPECT_EQ(picture.pixelColor(fanButton * picture.devicePixelRatio()), undimmed);
    EXPECT_LT(dimmed.pixelColor(fanButton * dimmed.devicePixelRatio()).lightness(), undimmed.lightness() * 3 / 5)
        << dimmed.pixelColor(fanButton * dimmed.devicePixelRatio()).name().toStdString();
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_share_over_fan"));
}
