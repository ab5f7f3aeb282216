// A new user registers on the registration screen against the dev server program.
#include "DevServerProcess.h"
#include "RegistrationFormFilling.h"

#include "account/RegisterViewController.h"
#include "account/VerificationCodeFlow.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace registration_screen_road {

TEST(RegistrationScreenRoadTest, NewUserRegistersAndOwnsThePhone)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    DevServerProcess server(data.path());
    ASSERT_TRUE(server.startForTheApp()) << server.log().toStdString();
    QuenvarDB().createDataBase();
    VerificationCodeFlow::setTimings({0, 3600 * 1000, 15000});
    Destinations::bindDevicePage.install([](int) {
        auto* bind = new QuenvarBaseViewController;
        bind->setObjectName(QStringLiteral("BindDeviceViewController"));
        return bind;
    });

    auto window = std::make_unique<Window>();
    auto* page = new RegisterViewController;
    auto* navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
    window->setRootViewController(navigation);
    window->show();
    navigation->pushViewController(page, false);
    TestUi::settle();

    fillAndConfirmRegistration(page, QStringLiteral("13900139000"), QStringLiteral("pass-5678"), QStringLiteral("xiaoli"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return navigation->topViewController()->objectName() == "BindDeviceViewController"; }, 10000))
        << server.log().toStdString();
    EXPECT_TRUE(server.log().contains(QStringLiteral("sign_up.json -> 20000"))) << server.log().toStdString();
    const QVariantMap owner = DBUser().findWithUid("1");
    EXPECT_FALSE(owner.value("serverID").toString().isEmpty());
    EXPECT_EQ(owner.value("gender").toString(), "0");
    EXPECT_FALSE(UserDefaults::standard().stringForKey("DefaultSession").isEmpty());
    EXPECT_EQ(UserDefaults::standard().stringForKey("DefaultShowEmail"), "13900139000");

    for (AlertView* alert : AlertView::shownAlerts())
        alert->dismiss();
    window.reset();
    TestUi::settle();
    Destinations::bindDevicePage.install({});
    VerificationCodeFlow::setTimings({});
}

} // namespace registration_screen_road
