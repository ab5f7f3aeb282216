#include "account/FillInUserInfoForQQLoginViewController.h"
#include "account/ModifyPassWordViewController.h"
#include "account/RegisterViewController.h"
#include "account/RegisterWithQQInformationViewController.h"
#include "app/AppWiring.h"
#include "app/LockViewController.h"
#include "app/SetAppStartViewController.h"
#include "measure/VisitorViewController.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/sdk/ChatMessageStore.h"
#include "profile/WaistHipRatioExplainViewController.h"
#include "scale/BindDeviceExplainViewController.h"
#include "scale/BindDeviceViewController.h"
#include "scale/MyDeviceViewController.h"
#include "scale/rules/ScaleLinkServices.h"
#include "system/VoiceViewController.h"
#include "ui/AppScaleLink.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"
#include "ui/PlaceholderViewController.h"

#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// Every test starts with the app's wiring installed (the test main), as the program does.

TEST(AppWiringTest, BindDevicePageIsTheRealPageForEveryRoad)
{
    for (int from : {1, 2, 3}) {
        SCOPED_TRACE(from);
        std::unique_ptr<ViewController> page(Destinations::bindDevicePage.make(from));
        auto* bind = qobject_cast<BindDeviceViewController*>(page.get());
        ASSERT_NE(bind, nullptr) << page->metaObject()->className();
        EXPECT_EQ(bind->fromControllerType(), from);
        EXPECT_EQ(page->property("fromControllerType"), QVariant(from));
        EXPECT_EQ(page->objectName(), "BindDeviceViewController");
    }
}

TEST(AppWiringTest, ScreensOfOtherPartsAreTheRealScreens)
{
    const struct {
        Destination<>& entry;
        const char* className;
    } cases[] = {
        {Destinations::registerPage, RegisterViewController::staticMetaObject.className()},
        {Destinations::newQQUserProfilePage, FillInUserInfoForQQLoginViewController::staticMetaObject.className()},
        {Destinations::qqInformationRegisterPage, RegisterWithQQInformationViewController::staticMetaObject.className()},
        {Destinations::passwordChangePage, ModifyPassWordViewController::staticMetaObject.className()},
        {Destinations::bindDeviceExplanation, BindDeviceExplainViewController::staticMetaObject.className()},
        {Destinations::waistHipRatioExplanation, WaistHipRatioExplainViewController::staticMetaObject.className()},
        {Destinations::babyModeExplanation, BabyPatternExplainViewController::staticMetaObject.className()},
        {Destinations::visitorPage, VisitorViewController::staticMetaObject.className()},
        {Destinations::myDevicesPage, MyDeviceViewController::staticMetaObject.className()},
        {Destinations::passcodeSettings, LockViewController::staticMetaObject.className()},
        {Destinations::startTabSetting, SetAppStartViewController::staticMetaObject.className()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<ViewController> page(c.entry.make());
        EXPECT_STREQ(page->metaObject()->className(), c.className);
    }
}

// Becoming active asks the scale link to connect. Over a screen without a scale (the sign-in
// screen) Bluetooth is not started for it; a scale screen starts it and records its power once the
// new central has found it. Resigning (also at the quit) starts no Bluetooth for a link that never
// started it.
TEST(AppWiringTest, TheScaleLinkStartsBluetoothOnlyForAScaleScreen)
{
    int centrals = 0;
    ScaleLinkServices::installed().setCentralFactory([&centrals](QObject* parent) -> BleCentral* {
        ++centrals;
        return new SimulatedBleCentral(parent);
    });
    const QString powerFlag = QStringLiteral("Default_OpenYourBLE");

    AppScaleLink::connect();
    AppScaleLink::disconnect();
    EXPECT_EQ(centrals, 0);
    EXPECT_FALSE(UserDefaults::standard().contains(powerFlag));

    AppScaleLink::setCurrentView(true);
    AppScaleLink::connect();
    EXPECT_EQ(centrals, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return UserDefaults::standard().contains(powerFlag); }));

    // Once started, every activation reaches the link, also with the scale screen gone.
    AppScaleLink::setCurrentView(false);
    UserDefaults::standard().removeObjectForKey(powerFlag);
    AppScaleLink::connect();
    EXPECT_EQ(centrals, 1);
    EXPECT_TRUE(UserDefaults::standard().contains(powerFlag));
    AppScaleLink::disconnect();
    EXPECT_EQ(centrals, 1);
}

TEST(AppWiringTest, AUserCirclesPagesAreTheRealScreensWithTheCircle)
{
    const QVariantMap circle{{"club_id", 7}, {"club_name", "夜跑小分队"}};
    struct Case
    {
        const char* name;
        std::unique_ptr<ViewController> page;
    };
    Case cases[] = {
        {"CreatedCircleHomeMemberViewController", std::unique_ptr<ViewController>(Destinations::createdCircleMembers.make(circle))},
        {"CreateMyCircleSettingController", std::unique_ptr<ViewController>(Destinations::createdCircleSettings.make(circle))},
        {"CreatedCircleDetailsViewController",
         std::unique_ptr<ViewController>(Destinations::createdCircleDetails.make(circle, 2, QStringLiteral("18")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qobject_cast<PlaceholderViewController*>(c.page.get()), nullptr);
        EXPECT_STREQ(c.page->metaObject()->className(), c.name);
        EXPECT_EQ(c.page->property("circle").toMap().value("club_id").toString(), "7");
        EXPECT_EQ(c.page->property("circle").toMap().value("club_name").toString(), "夜跑小分队");
    }
    EXPECT_EQ(cases[2].page->property("createdCircleDetailsFrom").toInt(), 2);

    // A picture shared into a circle opens the circle's publish screen.
    CirclePost post;
    post.circle = Circle(circle);
    post.allCircles = {post.circle};
    std::unique_ptr<ViewController> publish(Destinations::circlePublishPage.make(post));
    ASSERT_NE(publish, nullptr);
    EXPECT_STREQ(publish->metaObject()->className(), "ReleaseTopicViewController");
}

TEST(AppWiringTest, AnInstalledFactoryWinsUntilTheWiringIsInstalledAgain)
{
    Destinations::bindDevicePage.install([](int from) {
        auto* stand = new PlaceholderViewController(QStringLiteral("stand-in"));
        stand->setProperty("fromControllerType", from);
        return stand;
    });
    std::unique_ptr<ViewController> stand(Destinations::bindDevicePage.make(2));
    EXPECT_NE(qobject_cast<PlaceholderViewController*>(stand.get()), nullptr);
    EXPECT_EQ(stand->property("fromControllerType"), QVariant(2));

    AppWiring::install();
    std::unique_ptr<ViewController> real(Destinations::bindDevicePage.make(1));
    EXPECT_NE(qobject_cast<BindDeviceViewController*>(real.get()), nullptr);
}

TEST(AppWiringTest, AChatMessageStoreFoundDamagedIsToldOverTheScreen)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("messages.sqlite"));
    {
        QFile garbage(path);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(8192, '\xa7'));
    }
    ChatMessageStore store(path);
    ASSERT_TRUE(store.isOpen());
    QCoreApplication::processEvents();
    AlertView* alert = AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), Localizable::text(QStringLiteral("chatMessagesDamaged")));
    EXPECT_EQ(alert->message(), "手机上保存的聊天记录已损坏，原文件已另存一份。");
    alert->dismiss();
}
