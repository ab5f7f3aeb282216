#include "DeviceScreenFixture.h"
#include "support/Finger.h"

#include "account/ChoiceViewController.h"
#include "api/ReplyEnvelope.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ScreenProfile.h"
#include "scale/BindDeviceButton.h"
#include "scale/BindDeviceExplainViewController.h"
#include "scale/BindDeviceViewController.h"
#include "scale/PulsingHaloView.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

#include <cmath>

namespace {

const QString kFirst = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kSecond = QStringLiteral("0C:B2:B7:12:34:56");
const QString kThird = QStringLiteral("11:22:33:44:55:66");

QString address(int i)
{
    return QStringLiteral("A0:B1:C2:D3:E4:%1").arg(i, 2, 10, QLatin1Char('0'));
}

class BindDevicePageTest : public DeviceScreenFixture
{
protected:
    BindDeviceButton* button(int tag) const { return page ? page->deviceButtonWithTag(tag) : nullptr; }
    BindDeviceButton* buttonFor(const QString& mac) const
    {
        for (int i = 0; i < page->hasFindDeviceArray().size(); ++i)
            if (page->hasFindDeviceArray().at(i).toMap().value("mac") == mac)
                return button(BindDeviceViewController::firstButtonTag + i);
        return nullptr;
    }
    QString titleOf(const QString& mac) const
    {
        BindDeviceButton* b = buttonFor(mac);
        return b ? b->title() : QStringLiteral("<no button>");
    }
    QString labelText(const char* name) const { return TestUi::text(TestUi::find(page, QLatin1String(name))); }
    bool labelShown(const char* name) const
    {
        QWidget* w = TestUi::find(page, QLatin1String(name));
        return w && w->isVisibleTo(page);
    }
    QString skipTitle() const { return TestUi::find<Button>(page, "notBindButton")->title(); }

    // Types the server gives for addresses it was asked about.
    void answerTypeLookUps(const QVariantMap& typesByMac)
    {
        server->on("GET", kTypePath, [typesByMac](const RecordedRequest& request) {
            const QVariant type = typesByMac.value(request.field("mac"));
            return ScriptedReply::envelope(20000, type.isValid() ? QVariantMap{{"scale_type", type}} : QVariantMap());
        });
    }
    void tapScale(const QString& mac)
    {
        // A scale found a moment ago may still be growing into place over its neighbour.
        waitUntil([&] { return TestUi::isTappable(buttonFor(mac)); });
        TestUi::tap(buttonFor(mac));
        TestUi::settle();
    }

    QPointer<BindDeviceViewController> page;
};

TEST_F(BindDevicePageTest, ShowsEveryScaleOnceAndNoMoreThanSix)
{
    answerTypeLookUps({});
    for (int i = 0; i < 7; ++i)
        addScale("KM86W", address(i), -40 - 5 * i);
    page = openBindPage(2);

    advertise();
    advertise();  // the link reports every scale again as long as it searches

    QStringList shown;
    for (const QVariant& record : page->hasFindDeviceArray())
        shown << record.toMap().value("mac").toString();
    EXPECT_EQ(shown, QStringList({address(0), address(1), address(2), address(3), address(4), address(5)}));
    for (int tag = 70; tag < 76; ++tag)
        EXPECT_NE(button(tag), nullptr) << tag;
    EXPECT_EQ(button(76), nullptr) << "a seventh scale is ignored";
    EXPECT_EQ(page->findChildren<BindDeviceButton*>().size(), 6);
    EXPECT_EQ(page->hasFindDeviceArray().first().toMap(),
              QVariantMap({{"mac", address(0)}, {"scale_type", "10"}, {"distance", -40}}));
}

TEST_F(BindDevicePageTest, BoundScalesShowTheirNameInTheThemeColourWithoutAsking)
{
    answerTypeLookUps({{kThird, 3}});
    bind(kFirst, "10", "客厅的秤");
    bind(kSecond, "3");
    addScale("KM86W", kFirst);
    addScale("KM93R", kSecond);
    addScale("KM93R", kThird);
    page = openBindPage(2);

    advertise();
    ASSERT_TRUE(waitUntil([&] { return titleOf(kThird) == "KM93R"; }));

    EXPECT_EQ(titleOf(kFirst), "客厅的秤") << "its own name";
    EXPECT_EQ(titleOf(kSecond), "KM93R") << "no name of its own: the model's";
    for (const QString& mac : {kFirst, kSecond})
        EXPECT_EQ(buttonFor(mac)->titleColor(), kTheme) << mac.toStdString();
    EXPECT_EQ(buttonFor(kThird)->titleColor(), QColor(Qt::white)) << "a scale new to the account stays white";

    const QImage plain = ImageLibrary::imageNamed("bindDevice_deviceSign.png");
    EXPECT_EQ(buttonFor(kThird)->image(), plain);
    EXPECT_NE(buttonFor(kFirst)->image(), plain) << "a bound scale's picture takes the theme colour";

    ASSERT_EQ(requestsTo(kTypePath).size(), 1) << "only the scale new to the account is looked up";
    EXPECT_EQ(requestsTo(kTypePath).first().field("mac"), kThird);
    EXPECT_EQ(requestsTo(kTypePath).first().field("terminal_user_session_key"), kSession);
}

TEST_F(BindDevicePageTest, AScaleNewToTheAccountReadsQuenvarUntilTheServerNamesIt)
{
    // What each look-up answers, and the title the scale ends with.
    struct Case {
        QString mac;
        QString model;
        ScriptedReply reply;
        QString title;
        const char* why;
    };
    const QList<Case> cases{
        {address(1), "KM86W", ScriptedReply::envelope(20000, QVariantMap{{"scale_type", 3}}), "KM93R",
         "the server's type wins over the advertised model"},
        {address(2), "KM86W", ScriptedReply::envelope(20000, QVariantMap{{"scale_type", 0}}), "KM86R",
         "type 0 is a model too"},
        {address(3), "KM72", ScriptedReply::envelope(20000, QVariantMap{{"id", 5}}), "KM72",
         "no type in the reply: the model the link recognised"},
        {address(4), "KM86W", ScriptedReply::envelope(20000, QVariantMap{{"scale_type", 8}}), "0",
         "a type without a model"},
        {address(5), "KM86W", ScriptedReply::envelope(40001, QVariant(), "查询失败"), "Quenvar",
         "a failed look-up is not shown"},
        {address(6), "KM86W", ScriptedReply::envelope(40002, QVariant(), SessionKickedMessage), "Quenvar",
         "not even a lost session"},
    };
    QHash<QString, ScriptedReply> replies;
    for (const Case& c : cases) {
        addScale(c.model, c.mac);
        replies.insert(c.mac, ScriptedReply(c.reply).after(150));
    }
    server->on("GET", kTypePath, [replies](const RecordedRequest& request) { return replies.value(request.field("mac")); });
    page = openBindPage(2);

    advertise();
    for (const Case& c : cases)
        EXPECT_EQ(titleOf(c.mac), "Quenvar") << "before the answer: " << c.why;

    ASSERT_TRUE(server->waitForRequests(int(cases.size())));
    for (const Case& c : cases) {
        if (c.title != "Quenvar")
            (void)QTest::qWaitFor([&] { return titleOf(c.mac) == c.title; }, 10000);
    }
    // The refused look-ups were answered in the same burst as the named ones.
    for (const Case& c : cases)
        EXPECT_EQ(titleOf(c.mac), c.title) << c.why;
    EXPECT_EQ(window->rootViewController(), navigation.data()) << "a lost session on a look-up signs nobody out";
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(BindDevicePageTest, OfflineEveryNewScaleRaisesItsOwnAlert)
{
    Reachability::shared()->setForced(false);
    bind(kFirst, "10");
    addScale("KM86W", kFirst);
    addScale("KM93R", kSecond);
    addScale("KM72", kThird);
    page = openBindPage(2);

    advertise();

    EXPECT_EQ(alertMessages(), QStringList({"请保持网络畅通！", "请保持网络畅通！"}));
    EXPECT_EQ(titleOf(kSecond), "Quenvar");
    EXPECT_EQ(titleOf(kThird), "Quenvar");
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(BindDevicePageTest, NearerScalesSitCloserToTheMiddle)
{
    answerTypeLookUps({});
    // Signal strength in dBm, and the circle the scale's button lies on.
    const QList<QPair<int, double>> cases{{-50, 95}, {-100, 134}, {-127, 134}, {0, 56}};
    for (int i = 0; i < cases.size(); ++i)
        addScale("KM86W", address(i), cases.at(i).first);
    page = openBindPage(2);

    advertise();

    const QPointF c = BindDeviceViewController::searchCentre();
    EXPECT_EQ(c, QPointF(160, 284));
    ASSERT_EQ(page->hasFindDeviceCenter().size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const QPointF spot = page->hasFindDeviceCenter().at(i);
        EXPECT_NEAR(std::hypot(spot.x() - c.x(), spot.y() - c.y()), cases.at(i).second, 0.01) << cases.at(i).first;
        const QPointF centre = QRectF(button(70 + i)->geometry()).center();
        EXPECT_NEAR(centre.x(), spot.x(), 1.0);
        EXPECT_NEAR(centre.y(), spot.y(), 1.0);
        EXPECT_EQ(button(70 + i)->size(), QSize(60, 50));
        // Even tags up and to the left of the middle, odd tags down and to the right.
        if (i % 2 == 0)
            EXPECT_TRUE(spot.x() <= c.x() && spot.y() <= c.y()) << i;
        else
            EXPECT_TRUE(spot.x() >= c.x() && spot.y() >= c.y()) << i;
    }
}

TEST_F(BindDevicePageTest, TextsFollowTheBluetoothPowerState)
{
    struct Case {
        BleCentralState state;
        QString second;
        QString third;
        bool thirdShown;
        QString skip;
        bool noteShown;
    };
    const QString switchOn = "如果您拥有Quenvar智能设备，请将设备开机，";
    const QString tapToBind = "再点击搜索到的设备进行绑定。";
    const QList<Case> cases{
        {BleCentralState::PoweredOn, switchOn, tapToBind, true, "暂不绑定", true},
        {BleCentralState::PoweredOff, "蓝牙未开启，无法连接设备！", tapToBind, false, "跳过", false},
        {BleCentralState::Unsupported, "设备通过蓝牙4.0传输数据，您的手机蓝牙版本", "过低，无法支持设备。", true, "跳过",
         false},
    };
    for (const Case& c : cases) {
        const int label = int(c.state);
        central->setPowerState(c.state);
        showOpener();
        page = new BindDeviceViewController;
        page->setFromControllerType(2);
        navigation->pushViewController(page, false);
        TestUi::settle();

        EXPECT_EQ(labelText("secondLabel"), c.second) << label;
        EXPECT_EQ(labelText("thirdLabel"), c.third) << label;
        EXPECT_EQ(labelShown("thirdLabel"), c.thirdShown) << label;
        EXPECT_EQ(skipTitle(), c.skip) << label;
        EXPECT_EQ(labelShown("noteLabel"), c.noteShown) << label;

        TestUi::tap(TestUi::find(page, "notBindButton"));
        TestUi::settle();
        EXPECT_EQ(topScreen(), opener.data()) << "the skip button skips whatever its title: " << label;
    }
}

// Bluetooth off, or no adapter at all (unsupported), when the page opens; then it comes on (an
// adapter plugged in, too): the search and its texts come back whole.
TEST_F(BindDevicePageTest, SwitchingBluetoothOnBringsTheSearchBack)
{
    answerTypeLookUps({});
    addScale("KM86W", kFirst);
    for (BleCentralState before : {BleCentralState::PoweredOff, BleCentralState::Unsupported}) {
        const int label = int(before);
        central->setPowerState(before);
        showOpener();
        page = new BindDeviceViewController;
        page->setFromControllerType(2);
        navigation->pushViewController(page, false);
        TestUi::settle();
        ASSERT_EQ(skipTitle(), "跳过") << label;

        central->setPowerState(BleCentralState::PoweredOn);
        ASSERT_TRUE(waitUntil([&] { return central->isScanning(); })) << label;
        advertise();

        EXPECT_EQ(labelText("secondLabel"), "如果您拥有Quenvar智能设备，请将设备开机，") << label;
        EXPECT_EQ(labelText("thirdLabel"), "再点击搜索到的设备进行绑定。") << label;
        EXPECT_TRUE(labelShown("thirdLabel")) << label;
        EXPECT_TRUE(labelShown("noteLabel")) << label;
        EXPECT_EQ(skipTitle(), "暂不绑定") << label;
        EXPECT_EQ(page->hasFindDeviceArray().size(), 1) << label;

        TestUi::tap(TestUi::find(page, "notBindButton"));
        TestUi::settle();
        ASSERT_EQ(topScreen(), opener.data()) << label;
    }
}

TEST_F(BindDevicePageTest, TappingTheChosenScaleSendsNothingAndLeaves)
{
    bind(kSecond, "3");
    bind(kFirst, "10");
    choose(kFirst);
    addScale("KM86W", kFirst);
    page = openBindPage(2);
    advertise();

    tapScale(kFirst);

    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(chosen(), kFirst);
    EXPECT_EQ(boundAddresses(), QStringList({kSecond, kFirst}));
    EXPECT_EQ(topScreen(), opener.data());
}

TEST_F(BindDevicePageTest, TappingABoundScaleChoosesIt)
{
    bind(kSecond, "3");
    bind(kFirst, "10");
    choose(kSecond);
    addScale("KM86W", kFirst);
    page = openBindPage(2);
    advertise();

    tapScale(kFirst);

    EXPECT_EQ(chosen(), kFirst);
    EXPECT_EQ(UserDefaults::standard().objectForKey("allowedDevice").toString(), kFirst);
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(boundAddresses(), QStringList({kSecond, kFirst})) << "the list keeps its order";
    EXPECT_EQ(topScreen(), opener.data());
}

TEST_F(BindDevicePageTest, TappingANewScaleSavesItFirstInTheListAndChoosesIt)
{
    answerTypeLookUps({{kFirst, 10}});
    server->on("POST", kSavePath,
               ScriptedReply::envelope(20000, savedDevice(kFirst.toLower(), 10, QString(), 12)));
    bind(kSecond, "3");
    choose(kSecond);
    UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
    addScale("KM86W", kFirst);
    page = openBindPage(2);
    advertise();
    ASSERT_TRUE(waitUntil([&] { return titleOf(kFirst) == "KM86W"; }));

    tapScale(kFirst);
    EXPECT_EQ(page->requestFromServerCount(), 1);
    EXPECT_TRUE(TestUi::find(page, "loadAnimationView") && TestUi::find(page, "loadAnimationView")->isVisible());
    ASSERT_TRUE(waitUntil([&] { return topScreen() == opener.data(); }));

    const QList<RecordedRequest> saves = requestsTo(kSavePath);
    ASSERT_EQ(saves.size(), 1);
    const RecordedRequest& save = saves.first();
    EXPECT_EQ(save.verb, "POST");
    EXPECT_EQ(save.field("terminal_user_session_key"), kSession);
    EXPECT_EQ(save.field("user_id"), kOwnerServerId);
    EXPECT_EQ(save.field("mac"), kFirst);
    EXPECT_EQ(save.field("scale_type"), "10");
    EXPECT_EQ(save.field("actual_device_type"), "KM86W") << "the button's title";
    EXPECT_EQ(save.field("demo"), "");

    ASSERT_EQ(boundScales().size(), 2);
    EXPECT_EQ(boundScales().first().toMap(), QVariantMap({{"mac", kFirst},
                                                          {"created_at", "2024-05-06 07:08:09"},
                                                          {"scale_type", "10"},
                                                          {"actual_scale_type", "12"},
                                                          {"demo", ""}}));
    EXPECT_EQ(boundAddresses(), QStringList({kFirst, kSecond}));
    EXPECT_EQ(chosen(), kFirst);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("DoShowCurrentDevice")) << "set when the page appeared";
}

TEST_F(BindDevicePageTest, ATitleStillQuenvarIsSentAsItIs)
{
    Reachability::shared()->setForced(false);
    addScale("KM93R", kFirst);
    page = openBindPage(2);
    advertise();
    dismissAlerts();
    Reachability::shared()->setForced(true);
    server->on("POST", kSavePath, ScriptedReply::envelope(20000, savedDevice(kFirst, 3)));

    tapScale(kFirst);
    ASSERT_TRUE(server->waitForRequests(1));

    EXPECT_EQ(server->lastRequest().field("actual_device_type"), "Quenvar");
    EXPECT_EQ(server->lastRequest().field("scale_type"), "3");
    // The reply ends the save here, not in the next test's home.
    EXPECT_TRUE(waitUntil([&] { return topScreen() == opener.data(); }));
}

TEST_F(BindDevicePageTest, ASecondTapWhileASaveRunsIsIgnored)
{
    answerTypeLookUps({});
    server->on("POST", kSavePath, ScriptedReply::envelope(20000, savedDevice(kFirst, 10)).after(300));
    addScale("KM86W", kFirst);
    addScale("KM93R", kSecond);
    page = openBindPage(2);
    advertise();

    // Where the buttons are, taken before the first tap: once the save ends the page goes.
    QList<QPoint> laterTaps;
    for (const QString& mac : {kSecond, kFirst}) {
        BindDeviceButton* b = buttonFor(mac);
        ASSERT_TRUE(b);
        laterTaps << b->mapTo(window.get(), b->rect().center());
    }
    tapScale(kFirst);
    // Later taps land wherever the finger is, the busy overlay included.
    for (const QPoint& point : laterTaps) {
        Finger::tapAt(window.get(), point);
        TestUi::settle();
    }
    ASSERT_TRUE(waitUntil([&] { return topScreen() == opener.data(); }));

    EXPECT_EQ(requestsTo(kSavePath).size(), 1);
    EXPECT_EQ(boundAddresses(), QStringList({kFirst}));
    EXPECT_EQ(chosen(), kFirst);
}

TEST_F(BindDevicePageTest, AFailedSaveChangesNeitherTheListNorTheChoice)
{
    struct Case {
        ScriptedReply reply;
        QString alert;
        const char* why;
    };
    const QList<Case> cases{
        {ScriptedReply::envelope(40010, QVariant(), "该设备已被其他账号绑定"), "该设备已被其他账号绑定",
         "the server's own words"},
        {ScriptedReply::envelope(40010, QVariant(), "device bound"), "亲，网络不给力哦！", "Latin letters"},
        {ScriptedReply::envelope(40010, QVariant(), "设备_已绑定"), "设备_已绑定",
         "signs between Z and a are no letters"},
        {ScriptedReply::raw(500, "text/html", "<html>oops</html>"), "亲，网络不给力哦！", "the HTTP layer's failure"},
        {ScriptedReply::envelope(20000, QVariantMap()), "亲，网络不给力哦！", "a success without the scale in it"},
        {ScriptedReply::envelope(20000, QVariantMap{{"mac", QVariant()}, {"created_at", "2024-05-06"}}),
         "亲，网络不给力哦！", "a scale without an address"},
    };
    answerTypeLookUps({});
    bind(kSecond, "3");
    choose(kSecond);
    addScale("KM86W", kFirst);
    page = openBindPage(2);
    advertise();
    const QVariantList before = boundScales();

    int sent = 0;
    for (const Case& c : cases) {
        server->on("POST", kSavePath, c.reply);
        tapScale(kFirst);
        ++sent;
        ASSERT_TRUE(waitUntil([&] { return !alertMessages().isEmpty(); })) << c.why;

        EXPECT_EQ(alertMessage(), c.alert) << c.why;
        EXPECT_EQ(boundScales(), before) << c.why;
        EXPECT_EQ(chosen(), kSecond) << c.why;
        EXPECT_EQ(page->requestFromServerCount(), 0) << c.why;
        EXPECT_FALSE(TestUi::find(page, "loadAnimationView")) << "the busy indicator went: " << c.why;
        EXPECT_EQ(topScreen(), page.data()) << c.why;
        EXPECT_EQ(requestsTo(kSavePath).size(), sent) << "a new tap tries again: " << c.why;
        dismissAlerts();
    }
}

TEST_F(BindDevicePageTest, ALostSessionOnSavingSignsOut)
{
    answerTypeLookUps({});
    server->on("POST", kSavePath, ScriptedReply::envelope(40002, QVariant(), SessionKickedMessage));
    UserDefaults::standard().setBool(true, "appLoadMore");
    addScale("KM86W", kFirst);
    page = openBindPage(2);
    advertise();

    tapScale(kFirst);
    ASSERT_TRUE(waitUntil([&] { return window->rootViewController() != navigation.data(); }));

    auto* signIn = qobject_cast<NavigationController*>(window->rootViewController());
    ASSERT_NE(signIn, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(signIn->rootViewController()), nullptr);
    EXPECT_TRUE(alertMessages().contains(SessionKickedMessage));
    EXPECT_TRUE(boundScales().isEmpty());
}

TEST_F(BindDevicePageTest, OfflineATapOnANewScaleSendsNothing)
{
    answerTypeLookUps({});
    addScale("KM86W", kFirst);
    page = openBindPage(2);
    advertise();
    Reachability::shared()->setForced(false);

    tapScale(kFirst);

    EXPECT_EQ(alertMessages(), QStringList({"请保持网络畅通！"}));
    EXPECT_TRUE(requestsTo(kSavePath).isEmpty());
    EXPECT_EQ(page->requestFromServerCount(), 0);
    EXPECT_TRUE(boundScales().isEmpty());
    EXPECT_FALSE(central->isScanning()) << "the tap stopped the search, and it stays stopped";
    EXPECT_EQ(topScreen(), page.data());
}

TEST_F(BindDevicePageTest, WhereThePageGoesDependsOnWhoOpenedIt)
{
    enum class Tap { Skip, ChosenScale, BoundScale, NewScale };
    struct Case {
        int fromControllerType;
        Tap tap;
        bool mainBecomesRoot;
    };
    const QList<Case> cases{
        {1, Tap::Skip, true},        {1, Tap::ChosenScale, true}, {1, Tap::BoundScale, true},
        {1, Tap::NewScale, true},    {2, Tap::Skip, false},       {2, Tap::ChosenScale, false},
        {2, Tap::BoundScale, false}, {2, Tap::NewScale, false},
        // From the my-device page, but not under the five-tab container: a plain pop.
        {3, Tap::Skip, false},       {3, Tap::BoundScale, false}, {3, Tap::NewScale, false},
    };
    answerTypeLookUps({});
    server->on("POST", kSavePath, ScriptedReply::envelope(20000, savedDevice(kThird, 2)));
    addScale("KM86W", kFirst);
    addScale("KM93R", kSecond);
    addScale("KM72", kThird);
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.fromControllerType) + "/" + std::to_string(int(c.tap));
        QuenvarUserDefault::SaveMACAdress(std::nullopt);
        bind(kFirst, "10");
        bind(kSecond, "3");
        choose(kFirst);
        showOpener();
        page = openBindPage(c.fromControllerType);
        advertise();

        switch (c.tap) {
        case Tap::Skip: TestUi::tap(TestUi::find(page, "notBindButton")); break;
        case Tap::ChosenScale: tapScale(kFirst); break;
        case Tap::BoundScale: tapScale(kSecond); break;
        case Tap::NewScale: tapScale(kThird); break;
        }
        if (c.mainBecomesRoot) {
            ASSERT_TRUE(waitUntil([&] { return window->rootViewController()->objectName() == "MainViewController"; }))
                << label;
        } else {
            ASSERT_TRUE(waitUntil([&] { return topScreen() == opener.data(); })) << label;
            EXPECT_EQ(window->rootViewController(), navigation.data()) << label;
        }
        TestUi::settle();
        EXPECT_TRUE(page.isNull()) << "the page is gone: " << label;
        EXPECT_FALSE(link->ido()) << label;
    }
}

TEST_F(BindDevicePageTest, ThePageSearchesOnlyWhileItShows)
{
    RecordingMeasuringListener measuring;
    link->setBleapiDelegate(&measuring);
    UserDefaults::standard().setBool(true, "DoShowCurrentDevice");
    page = openBindPage(2);

    EXPECT_FALSE(UserDefaults::standard().boolForKey("DoShowCurrentDevice"));
    EXPECT_TRUE(UserDefaults::standard().contains("DoShowCurrentDevice"));
    EXPECT_TRUE(link->ido());
    EXPECT_EQ(link->bleDelegateForBindDevice(), page.data());
    EXPECT_EQ(link->bleapiDelegate(), nullptr) << "the measuring screen hears nothing meanwhile";

    TestUi::tap(TestUi::find(page, "bindExplainButton"));
    TestUi::settle();
    ASSERT_NE(qobject_cast<BindDeviceExplainViewController*>(topScreen()), nullptr);
    EXPECT_FALSE(link->ido());
    EXPECT_FALSE(central->isScanning());

    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(link->ido());
    EXPECT_TRUE(waitUntil([&] { return central->isScanning(); }));

    navigation->popViewController(false);
    TestUi::settle();
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(link->bleDelegateForBindDevice(), nullptr);
    EXPECT_FALSE(central->isScanning());
}

TEST_F(BindDevicePageTest, ThreeHalosPulseAroundTheSearchPicture)
{
    page = openBindPage(2);
    const QPointF c = BindDeviceViewController::searchCentre();

    const QList<PulsingHaloView*> halos = page->findChildren<PulsingHaloView*>();
    ASSERT_EQ(halos.size(), 3);
    const QList<QPair<qreal, int>> expected{{90, 255}, {113, 230}, {134, 204}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(halos.at(i)->radius(), expected.at(i).first);
        EXPECT_EQ(halos.at(i)->color(), QColor(8, 152, 255, expected.at(i).second));
        EXPECT_EQ(QRectF(halos.at(i)->geometry()).center(), c);
        EXPECT_EQ(halos.at(i)->animation()->loopCount(), -1) << "it pulses as long as the page exists";
        EXPECT_EQ(halos.at(i)->animation()->duration(), 1700);
    }
    QWidget* search = TestUi::find(page, "searchSign");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->geometry(), QRect(104, 228, 113, 113));
    EXPECT_GT(page->children().indexOf(search), page->children().indexOf(halos.last())) << "the halos lie beneath";
    QWidget* skip = TestUi::find(page, "notBindButton");
    EXPECT_EQ(skip->geometry(), QRect(35, 284 + 144, 250, 35));
}

TEST_F(BindDevicePageTest, LayoutFollowsTheScreenHeight)
{
    struct Case {
        int height;
        int firstLineTop;
        QRect skip;
    };
    for (const Case& c : {Case{568, 57, QRect(35, 428, 250, 35)}, Case{480, 29, QRect(35, 384, 250, 25)}}) {
        ScreenProfile::setHeight(c.height);
        window = std::make_unique<Window>();
        page = openBindPage(2);

        EXPECT_EQ(page->geometry(), QRect(0, 0, 320, c.height)) << "no navigation bar";
        EXPECT_EQ(BindDeviceViewController::searchCentre(), QPointF(160, c.height / 2));
        const QStringList lines{"helloLabel", "secondLabel", "thirdLabel"};
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(TestUi::find(page, lines.at(i))->y(), c.firstLineTop + 30 * i) << c.height;
        EXPECT_EQ(TestUi::find(page, "notBindButton")->geometry(), c.skip) << c.height;
        QWidget* help = TestUi::find(page, "bindExplainButton");
        EXPECT_EQ(help->y(), c.skip.bottom() + 1 + 5) << "under the skip button";
        TestUi::saveScreenshot(window.get(), QStringLiteral("bind_device_%1").arg(c.height));
    }
}

TEST_F(BindDevicePageTest, Screenshots)
{
    answerTypeLookUps({{kSecond, 3}});
    page = openBindPage(2);
    for (PulsingHaloView* halo : page->findChildren<PulsingHaloView*>())
        halo->animation()->setCurrentTime(1150);
    TestUi::settle();
    TestUi::saveScreenshot(window.get(), "bind_device_searching");

    bind(kFirst, "10", "卧室");
    addScale("KM86W", kFirst, -45);
    addScale("KM93R", kSecond, -80);
    addScale("KM72", kThird, -110);
    page->setRandomSource([] { return quint32(37); });
    advertise();
    ASSERT_TRUE(waitUntil([&] { return titleOf(kSecond) == "KM93R"; }));
    for (PulsingHaloView* halo : page->findChildren<PulsingHaloView*>())
        halo->animation()->setCurrentTime(1150);
    TestUi::settle();
    TestUi::saveScreenshot(window.get(), "bind_device_found");
}

} // namespace
