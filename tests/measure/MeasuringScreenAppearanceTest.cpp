// What each appearance of the measuring screen shows in its bar and around the circle: the
// user's name and head image, the signs for a missing network and Bluetooth, the QQ banner,
// the bound-scale strip and the ways to the profile and the analysis report.
#include "MeasureFixture.h"

#include "account/rules/ThirdPartyLogin.h"
#include "measure/BoundScaleStripView.h"
#include "measure/DetectionViewController.h"
#include "measure/ResultCircleView.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/sdk/PushClient.h"
#include "profile/UserInfoViewController.h"
#include "reports/AnalysisReportBaseViewController.h"
#include "scale/BindDeviceExplainViewController.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "system/VoiceViewController.h"
#include "ui/Localizable.h"

#include "platform/foundation/AppSettings.h"
#include "support/TestHttpServer.h"

#include "ui/QuenvarBaseUINavigationController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <optional>

namespace {
// Hands every event of the application to `seen` while it lives.
class EventWatch : public QObject
{
public:
    explicit EventWatch(std::function<void(QObject*, QEvent*)> seen) : m_seen(std::move(seen))
    {
        qApp->installEventFilter(this);
    }
    ~EventWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_seen(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_seen;
};

QList<QWidget*> namedChildren(QWidget* root, const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* w : root->findChildren<QWidget*>(name))
        if (w->isVisible())
            found << w;
    return found;
}
} // namespace

TEST_F(MeasureFixture, BarShowsTheUsersNameAndHeadImageAndRegistersTheOwnersAlias)
{
    showScreen();
    EXPECT_EQ(TestUi::text(screen->nameLabel()), QStringLiteral("王小明"));
    ImageView* head = screen->headPortraitImageView();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->isVisible());
    EXPECT_EQ(head->parentWidget(), navigation->navigationBar());
    EXPECT_EQ(PushClient::alias(), QStringLiteral("1024"));

    // The head image opens the profile form of the current user.
    ASSERT_TRUE(TestUi::tap(TestUi::find(head, "headPortraitButton")));
    TestUi::settle();
    ViewController* form = navigation->topViewController();
    ASSERT_NE(form, screen.data());
    EXPECT_NE(qobject_cast<UserInfoViewController*>(form), nullptr);
    EXPECT_FALSE(head->isVisible());  // the bar belongs to the form now

    navigation->popViewController(false);
    TestUi::settle();
    ASSERT_NE(screen->headPortraitImageView(), nullptr);
    EXPECT_TRUE(screen->headPortraitImageView()->isVisible());
    EXPECT_TRUE(screen->nameLabel()->isVisible());
}

TEST_F(MeasureFixture, VisitorsHeadImageLeadsNowhere)
{
    QuenvarUserDefault::SaveVistorUser(QVariantMap{{"nick_name", "客人"}, {"gender", "0"}, {"birthday", "1990-01-01"},
                                                   {"height", "160"}});
    showScreen();
    ASSERT_TRUE(TestUi::tap(TestUi::find(screen->headPortraitImageView(), "headPortraitButton")));
    TestUi::settle();
    EXPECT_EQ(navigation->topViewController(), screen.data());
}

TEST_F(MeasureFixture, ExpiredQQSignInShowsTheBannerForThreeSeconds)
{
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1700000000));
    struct Case { qint64 expiry; bool banner; };
    const Case cases[] = {{1700000000 - 1, true}, {1700000000, false}, {1700000060, false}};
    for (const Case& c : cases) {
        ThirdPartyLogin::saveQQLoginInformation({{"saveQQLoginExpirationDate", QString::number(c.expiry)}});
        showScreen();
        screen->viewWillAppear(false);
        QLabel* banner = screen->expirationLabel();
        EXPECT_EQ(banner != nullptr, c.banner) << c.expiry;
        if (!banner)
            continue;
        EXPECT_EQ(banner->text(), QStringLiteral("QQ登录已失效，请重新登录"));
        EXPECT_TRUE(banner->isVisible());
        EXPECT_TRUE(waitFor([&] { return screen->expirationLabel() == nullptr; }, 20000));
        TestUi::settle();
    }
    ThirdPartyLogin::removeQQLoginInformation();
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->expirationLabel(), nullptr);
}

TEST_F(MeasureFixture, EachLossOfTheNetworkOpensAnExplanationAndItsReturnClosesTheLast)
{
    showScreen();
    EXPECT_FALSE(screen->reachableSign()->isVisible());
    Reachability::shared()->setForced(false);
    TestUi::settle();
    EXPECT_TRUE(screen->reachableSign()->isVisible());
    screen->updateInterfaceWithReachability(false);  // the monitor reports the loss once more
    TestUi::settle();
    EXPECT_EQ(namedChildren(window.get(), "networkExplanation").size(), 2);
    // The picture has slid up to cover the bottom 284 points.
    EXPECT_TRUE(waitFor([&] {
        for (QWidget* layer : namedChildren(window.get(), "networkExplanation")) {
            auto* picture = TestUi::find(layer, "reachableExplainPicture");
            if (!picture || picture->geometry().bottom() + 1 != layer->height())
                return false;
        }
        return true;
    }));
    TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_no_network"));

    Reachability::shared()->setForced(true);
    TestUi::settle();
    EXPECT_FALSE(screen->reachableSign()->isVisible());
    EXPECT_TRUE(waitFor([&] { TestUi::settle(); return namedChildren(window.get(), "networkExplanation").size() == 1; }));
}

TEST_F(MeasureFixture, ReturnOfTheNetworkSendsAnUnsentMeasurementOnce)
{
    TestHttpServer server;
    AppSettings::set(QStringLiteral("api"), server.apiBase());
    const QString uploadPath = QStringLiteral("/api/v5/measurements/synchronize.json");
    server.on("POST", uploadPath,
              ScriptedReply::envelope(20000, QVariantMap{{"measurements",
                                                          QVariantList{QVariantMap{{"measurement",
                                                                                    QVariantMap{{"data_id", "901"},
                                                                                                {"local_updated_at", "2024-01-01 08:00:05"},
                                                                                                {"user_id", "1024"}}}}}}}));
    Reachability::shared()->setForced(false);
    DBData().saveUserData({{"date", "2024-01-01 08:00:00"}, {"weight", "70.0"}, {"bodyfat", "20.0"}, {"serverID", "0"},
                           {"user_serverID", "1024"}, {"userid", owner.value("id")}},
                          owner.value("id").toString());
    const auto uploads = [&] {
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.path == uploadPath;
        return count;
    };
    showScreen();
    TestUi::settle();
    EXPECT_EQ(uploads(), 0);

    Reachability::shared()->setForced(true);
    // Every request of the return went out before the first reply was applied.
    ASSERT_TRUE(waitFor([] { return DBData().WantToUpdateData().empty(); }));
    TestUi::settle();
    EXPECT_EQ(uploads(), 1);
    EXPECT_FALSE(screen->reachableSign()->isVisible());
}

// The simulated scale stands in for one person stepping on after the first connection; a
// reconnection (another tab and back, another member chosen) is nobody stepping on, so no one
// gets a reading he never made. Later weighings are steps on the scale.
TEST_F(MeasureFixture, SimulatedScaleWeighsByItselfOnlyAfterTheFirstConnection)
{
    const QDateTime start(QDate(2024, 6, 15), QTime(10, 0));
    Clock::setFixed(start);
    SimulatedScale* scale = addScale("KM86S");
    scale->setAutoWeighDelay(0);
    connectTo(scale);
    const QString ownerId = owner.value("id").toString();
    ASSERT_TRUE(waitFor([&] { return !DBData().findTheLastData(ownerId, 1).isEmpty(); }));
    const QString weighingEnd = QStringLiteral("1F 05 12 10 46");
    ASSERT_TRUE(waitFor([&] { return writtenFrames(scale).contains(weighingEnd); }));

    screen->viewWillDisappear(false);
    ASSERT_TRUE(waitFor([&] { return !scale->isConnected(); }));
    scale->clearWrites();
    screen->viewWillAppear(false);
    connectTo(scale);
    // The greeting answered: a weighing started with the connection would be under way.
    ASSERT_TRUE(waitFor([&] { return writtenFrames(scale).contains(QStringLiteral("1F 05 12 14 4A")); }));
    TestUi::settle();
    EXPECT_FALSE(writtenFrames(scale).contains(weighingEnd));
    EXPECT_TRUE(DBData().findTheLastData(ownerId, 2).isEmpty()) << "one measurement only";

    Clock::setFixed(start.addSecs(60));
    scale->setWeight(66.8f);
    scale->weigh();
    ASSERT_TRUE(waitFor([&] { return !DBData().findTheLastData(ownerId, 2).isEmpty(); }));
    EXPECT_EQ(DBData().findTheLastData(ownerId, 1).value("weight").toString(), QStringLiteral("66.8"));
}

// The owner's newest measurement arrives after another member was chosen: it is stored for the
// owner, and the member on the screen keeps his own rank, rings and ranking line.
TEST_F(MeasureFixture, NewestMeasurementAnsweredAfterAMemberSwitchStaysWithItsUser)
{
    TestHttpServer server;
    AppSettings::set(QStringLiteral("api"), server.apiBase());
    server.on("GET", QStringLiteral("/api/v5/measurements.json"), [](const RecordedRequest& request) {
        if (!request.hasField("last"))
            return ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariantList{}}});
        if (request.field("user_id") != QLatin1String("1024"))
            return ScriptedReply::envelope(20000, QVariantMap{{"measurements", QVariant()}});
        const QVariantMap newest{{"weight", "80.0"}, {"bodyfat", "25.0"}, {"bmi", "26.1"}, {"water", "50.0"},
                                 {"local_updated_at", "2024-01-05 08:00:00"}, {"data_id", "9001"},
                                 {"user_id", "1024"}, {"height", "175"}, {"gender", "1"},
                                 {"birthday", "1990-05-01"}, {"category_type", "0"}, {"scale_type", "4"}};
        return ScriptedReply::envelope(20000, QVariantMap{{"measurements", newest}, {"left_nums", 45}, {"total_nums", 60}})
            .after(400);
    });
    const QVariantMap mum = addMember({{"serverID", "3000"}, {"nick_name", "阿芳"}, {"birthday", "1985-02-02"},
                                       {"height", "160"}, {"gender", "0"}, {"rank", "12.5"}},
                                      1);
    DBData().saveUserData({{"date", "2024-01-03 08:00:00"}, {"weight", "55.0"}, {"bodyfat", "22.0"}, {"water", "52.0"},
                           {"serverID", "700"}, {"userid", mum.value("id")}},
                          mum.value("id").toString());
    showScreen();
    ASSERT_TRUE(waitFor([&] {
        for (const RecordedRequest& request : server.requests())
            if (request.hasField("last") && request.field("user_id") == QLatin1String("1024"))
                return true;
        return false;
    }));

    makeCurrent(DBUser().findWithServerId("3000"));
    screen->viewWillAppear(false);
    ASSERT_TRUE(waitFor([] { return DBUser().findWithServerId("1024").value("rank") == "75.0"; }));
    TestUi::settle();

    EXPECT_EQ(DBData().findTheLastData(owner.value("id").toString(), 1).value("weight"), "80.0");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("rank"), "12.5");
    EXPECT_EQ(TestUi::text(screen->nameLabel()), QStringLiteral("阿芳"));
    EXPECT_EQ(TestUi::text(TestUi::find(screen, "weightDataLabel")), QStringLiteral("55.0kg"));
    EXPECT_FALSE(TestUi::text(TestUi::find(screen, "rankingLabel")).contains(QStringLiteral("75.0")));
    EXPECT_NE(UserDefaults::standard().stringForKey("HaveGetTheLastMeasurement"), QStringLiteral("1024"));
}

TEST_F(MeasureFixture, BluetoothOffSignFollowsTheLinksPowerReportsAndExplainsOnTap)
{
    UserDefaults::standard().setBool(true, "DoShowCurrentDevice");  // no prompt bar over the signs
    showScreen();
    screen->GetBLEData(std::nullopt, -200);
    ASSERT_TRUE(screen->bluetoothOffSign()->isVisible());
    ASSERT_TRUE(TestUi::tap(screen->bluetoothOffSign()));
    TestUi::settle();
    QWidget* explanation = TestUi::find(window.get(), "bluetoothExplanation");
    ASSERT_NE(explanation, nullptr);
    ASSERT_TRUE(TestUi::tap(explanation));
    EXPECT_TRUE(waitFor([&] { TestUi::settle(); return namedChildren(window.get(), "bluetoothExplanation").isEmpty(); }));
    screen->GetBLEData(std::nullopt, -300);
    EXPECT_FALSE(screen->bluetoothOffSign()->isVisible());
}

// The link's new central knows the phone's Bluetooth only a moment after the screen has asked:
// until then the screen keeps what the link last found, so with Bluetooth on the off sign never
// shows, not even for a frame, and with it off the sign shows once the central has said so. Nothing
// found yet (a first launch, or the wipe of a sign-in) is no sign that Bluetooth is off.
TEST_F(MeasureFixture, TheBluetoothOffSignShowsOnlyOnceBluetoothIsFoundOff)
{
    struct Case { std::optional<bool> lastFoundOn; BleCentralState phone; bool shown; };
    const Case cases[] = {
        {true, BleCentralState::PoweredOn, false},
        {true, BleCentralState::PoweredOff, true},
        {std::nullopt, BleCentralState::PoweredOn, false},
        {std::nullopt, BleCentralState::PoweredOff, true},
        {false, BleCentralState::PoweredOn, false},
        {false, BleCentralState::PoweredOff, true},
    };
    link.reset();
    delete central;
    central = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last found on " << (c.lastFoundOn ? int(*c.lastFoundOn) : -1)
                                        << ", phone powered on " << (c.phone == BleCentralState::PoweredOn));
        UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
        if (c.lastFoundOn)
            UserDefaults::standard().setBool(*c.lastFoundOn, "Default_OpenYourBLE");
        else
            UserDefaults::standard().removeObjectForKey("Default_OpenYourBLE");
        window = std::make_unique<Window>();
        screen = nullptr;
        link = std::make_unique<BLEAPI>([this, phone = c.phone] {
            ScaleLinkServices services;
            services.setCentralFactory([this, phone](QObject* parent) -> BleCentral* {
                central = new SimulatedBleCentral(parent, phone);
                return central;
            });
            return services;
        }());

        // Every time the sign comes on screen, with what the central knew then.
        QList<BleCentralState> shownWhile;
        EventWatch watch([&](QObject* object, QEvent* event) {
            if (event->type() == QEvent::Show && object->objectName() == QLatin1String("isBLEOnImageView"))
                shownWhile << (central ? central->state() : BleCentralState::Unknown);
        });
        showScreen();
        ASSERT_TRUE(waitFor([&] { return central && central->state() == c.phone; }));
        TestUi::settle();

        EXPECT_EQ(screen->bluetoothOffSign()->isVisible(), c.shown);
        EXPECT_EQ(UserDefaults::standard().boolForKey("Default_OpenYourBLE"), c.phone == BleCentralState::PoweredOn);
        const bool foundOffBefore = c.lastFoundOn == false;
        for (BleCentralState state : shownWhile)
            EXPECT_TRUE(state == BleCentralState::PoweredOff || foundOffBefore)
                << "the off sign came on while the central's state was " << int(state);
        if (!foundOffBefore)
            EXPECT_EQ(shownWhile.size(), c.shown ? 1 : 0);
        window.reset();
        link.reset();
        central = nullptr;
    }
}

// A new measuring screen starts from the power state the link last saw, before the link reports
// again: with Bluetooth on it names the chosen scale on its prompt bar and shows no off sign.
TEST_F(MeasureFixture, ANewScreenStartsFromTheBluetoothStateTheLinkLastSaw)
{
    struct Case { bool wasOn; int height; const char* prompt; const char* picture; };
    const Case cases[] = {
        {true, 568, "您当前选择设备为“卧室”！", "measuring_first_prompt_bluetooth_on"},
        {true, 480, "您当前选择设备为“卧室”！", "measuring_first_prompt_bluetooth_on_480"},
        {false, 568, "蓝牙未打开，无法连接智能人体秤！", "measuring_first_prompt_bluetooth_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        QuenvarUserDefault::SaveMACAdress(QVariantList{QVariantMap{{"mac", "C8:FD:19:00:00:01"}, {"scale_type", "4"}, {"demo", "卧室"}}});
        UserDefaults::standard().setObject(QStringLiteral("C8:FD:19:00:00:01"), QStringLiteral("allowedDevice"));
        UserDefaults::standard().setBool(false, "DoShowCurrentDevice");
        UserDefaults::standard().setBool(c.wasOn, "Default_OpenYourBLE");
        ScreenProfile::setHeight(c.height);
        window = std::make_unique<Window>();
        screen = nullptr;
        showScreen();
        EXPECT_EQ(TestUi::text(TestUi::find(window.get(), "isSelectedDeviceTotast")), QString::fromUtf8(c.prompt));
        TestUi::saveScreenshot(window.get(), QString::fromLatin1(c.picture));
    }
    ScreenProfile::setHeight(568);
}

class BoundScaleStripTest : public MeasureFixture
{
protected:
    void bind(int count)
    {
        QVariantList scales;
        for (int i = 0; i < count; ++i)
            scales << QVariantMap{{"mac", QStringLiteral("C8:FD:19:00:00:0%1").arg(i)},
                                  {"scale_type", "4"},
                                  {"demo", i == 1 ? QStringLiteral("卧室") : QString()}};
        QuenvarUserDefault::SaveMACAdress(scales);
        UserDefaults::standard().setObject(QStringLiteral("C8:FD:19:00:00:00"), QStringLiteral("allowedDevice"));
        UserDefaults::standard().setBool(true, QStringLiteral("DoShowCurrentDevice"));
    }

    BoundScaleStripView* open()
    {
        showScreen();
        EXPECT_TRUE(TestUi::tap(TestUi::find(navigation->navigationBar(), "addDeviceButton")));
        TestUi::settle();
        return screen->devicesView();
    }
};

TEST_F(BoundScaleStripTest, GridGrowsByRowsAndTheAddSlotFollowsTheScales)
{
    struct Case { int scales; int height; QPoint addSlot; };
    const Case cases[] = {{0, 200, {0, 60}}, {3, 200, {240, 60}}, {4, 270, {0, 140}}, {5, 340, {80, 140}}};
    for (const Case& c : cases) {
        bind(c.scales);
        BoundScaleStripView* strip = open();
        ASSERT_NE(strip, nullptr) << c.scales;
        EXPECT_EQ(strip->panel()->height(), c.height) << c.scales;
        EXPECT_EQ(strip->panel()->y() + strip->panel()->height(), window->height()) << c.scales;
        EXPECT_EQ(strip->slot(c.scales)->pos(), c.addSlot) << c.scales;
        if (c.scales == 5) {
            TestUi::saveScreenshot(window.get(), QStringLiteral("measuring_scale_strip"));
            EXPECT_EQ(TestUi::text(strip->slot(1)->findChild<QLabel*>()), QStringLiteral("卧室"));
        }
        ASSERT_TRUE(TestUi::tap(TestUi::find(strip, "cancelBindingButton")));
        TestUi::settle();
        EXPECT_EQ(screen->devicesView(), nullptr);
    }
}

TEST_F(BoundScaleStripTest, ChoosingAScaleMakesItTheOnlyOneAndTellsIt)
{
    bind(2);
    BoundScaleStripView* strip = open();
    ASSERT_TRUE(TestUi::tap(strip->slot(1)));
    TestUi::settle();
    EXPECT_EQ(screen->devicesView(), nullptr);
    EXPECT_EQ(UserDefaults::standard().stringForKey("allowedDevice"), QStringLiteral("C8:FD:19:00:00:01"));
    EXPECT_FALSE(UserDefaults::standard().boolForKey("DoShowCurrentDevice"));
    EXPECT_EQ(TestUi::text(TestUi::find<QLabel>(screen, "isSelectedDeviceTotast")),
              QStringLiteral("您当前选择设备为“卧室”！"));
    EXPECT_EQ(screen->devicePromptBar()->y(), 0);
}

TEST_F(BoundScaleStripTest, HelpOpensTheBindingExplanation)
{
    bind(1);
    BoundScaleStripView* strip = open();
    ASSERT_TRUE(TestUi::tap(TestUi::find(strip, "bindHelpButton")));
    TestUi::settle();
    EXPECT_EQ(screen->devicesView(), nullptr);
    EXPECT_NE(qobject_cast<BindDeviceExplainViewController*>(navigation->topViewController()), nullptr);
}

TEST_F(MeasureFixture, ScoreTapRefusesWithoutARecordAndOpensTheReportOfTheNewest)
{
    showScreen();
    screen->tapScore();
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), Localizable::text("AnalysisViewController_nodatanoreport"));
    TestUi::answerAlert(0);

    DBData().saveUserData({{"date", "2024-01-01 08:00:00"}, {"weight", "70.0"}, {"bodyfat", "20.0"}, {"bmr", "150"},
                           {"bone", "25"}, {"score", "85.7"}, {"height", "176"}, {"userid", owner.value("id")}},
                          owner.value("id").toString());
    screen->viewWillAppear(false);
    ASSERT_TRUE(TestUi::tap(screen->resultCircle()->leftScoreLabel()));
    TestUi::settle();
    auto* report = qobject_cast<AnalysisReportBaseViewController*>(navigation->topViewController());
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(screen->headPortraitImageView() && screen->headPortraitImageView()->isVisible());
}

TEST_F(MeasureFixture, BabyWeighingIsExplainedOnTheFirstBabyAppearanceOnly)
{
    const QVariantMap baby = addMember({{"serverID", "4096"}, {"nick_name", "豆豆"}, {"usertype", "3"},
                                        {"birthday", "2025-06-01"}, {"height", "70"}, {"gender", "1"}},
                                       3);
    makeCurrent(baby);
    showScreen();
    ViewController* presented = screen->navigationController()->presentedViewController();
    ASSERT_NE(presented, nullptr);
    auto* stack = qobject_cast<NavigationController*>(presented);
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<BabyPatternExplainViewController*>(stack->topViewController()), nullptr);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("isNotFirstIntoBabyModel"));
    screen->navigationController()->dismissViewController(false);
    TestUi::settle();
    screen->viewWillAppear(false);
    EXPECT_EQ(screen->navigationController()->presentedViewController(), nullptr);
}

TEST_F(MeasureFixture, EstimateSignsShowForEstimatingScalesAndHandEntriesAndExplainOnTap)
{
    UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
    showScreen();
    struct Case { const char* scaleType; bool shown; };
    const Case cases[] = {{"1", false}, {"3", true}, {"-1", true}, {"4", false}};
    int day = 1;
    for (const Case& c : cases) {
        DBData().saveUserData({{"date", QStringLiteral("2024-01-0%1 08:00:00").arg(day++)}, {"weight", "70.0"}, {"bodyfat", "20.0"},
                               {"scale_type", c.scaleType}, {"userid", owner.value("id")}},
                              owner.value("id").toString());
        screen->viewWillAppear(false);
        EXPECT_EQ(TestUi::find(screen, "healthyScaleExplainSign1")->isVisible(), c.shown) << c.scaleType;
        EXPECT_EQ(TestUi::find(screen, "healthyScaleExplainSign2")->isVisible(), c.shown) << c.scaleType;
    }
    screen->viewWillAppear(false);
    DBData().saveUserData({{"date", "2024-01-09 08:00:00"}, {"weight", "70.0"}, {"bodyfat", "20.0"}, {"scale_type", "3"},
                           {"userid", owner.value("id")}},
                          owner.value("id").toString());
    screen->viewWillAppear(false);
    ASSERT_TRUE(TestUi::tap(TestUi::find(screen, "healthyScaleExplainSign2")));
    TestUi::settle();
    EXPECT_EQ(navigation->topViewController()->objectName(), QStringLiteral("HealthyScalesIndexExplainViewController"));
}
