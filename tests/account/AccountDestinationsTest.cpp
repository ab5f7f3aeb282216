#include "account/AccountDestinations.h"
#include "account/FillInUserInfoForQQLoginViewController.h"
#include "account/RegisterViewController.h"
#include "scale/BindDeviceViewController.h"
#include "ui/PlaceholderViewController.h"

#include "support/QtPrinters.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

TEST(AccountDestinationsTest, BindDevicePageIsTheRealPageForEveryRoad)
{
    for (int from : {1, 2, 3}) {
        SCOPED_TRACE(from);
        std::unique_ptr<ViewController> page(AccountDestinations::bindDevicePage(from));
        auto* bind = qobject_cast<BindDeviceViewController*>(page.get());
        ASSERT_NE(bind, nullptr) << page->metaObject()->className();
        EXPECT_EQ(bind->fromControllerType(), from);
        EXPECT_EQ(page->property("fromControllerType"), QVariant(from));
        EXPECT_EQ(page->objectName(), "BindDeviceViewController");
    }
}

TEST(AccountDestinationsTest, ScreensNotBuiltYetStayNamedPlaceholders)
{
    const struct {
        ViewController* (*make)();
        const char* name;
    } cases[] = {
        {&AccountDestinations::circleManagerHome, "CircleTheMainViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ViewController> page(c.make());
        EXPECT_NE(qobject_cast<PlaceholderViewController*>(page.get()), nullptr) << page->metaObject()->className();
        EXPECT_EQ(page->objectName(), c.name);
    }
}

TEST(AccountDestinationsTest, RegisterAndNewQQUserPagesAreTheRealScreens)
{
    std::unique_ptr<ViewController> page(AccountDestinations::registerPage());
    EXPECT_NE(qobject_cast<RegisterViewController*>(page.get()), nullptr) << page->metaObject()->className();
    std::unique_ptr<ViewController> qq(AccountDestinations::newQQUserProfilePage());
    EXPECT_NE(qobject_cast<FillInUserInfoForQQLoginViewController*>(qq.get()), nullptr) << qq->metaObject()->className();
}

TEST(AccountDestinationsTest, AnInstalledBindFactoryWinsAndAnEmptyOneRestoresTheRealPage)
{
    AccountDestinations::setBindDevicePageFactory([](int from) {
        auto* stand = new PlaceholderViewController(QStringLiteral("stand-in"));
        stand->setProperty("fromControllerType", from);
        return stand;
    });
    std::unique_ptr<ViewController> stand(AccountDestinations::bindDevicePage(2));
    EXPECT_NE(qobject_cast<PlaceholderViewController*>(stand.get()), nullptr);
    EXPECT_EQ(stand->property("fromControllerType"), QVariant(2));

    AccountDestinations::setBindDevicePageFactory({});
    std::unique_ptr<ViewController> real(AccountDestinations::bindDevicePage(1));
    EXPECT_NE(qobject_cast<BindDeviceViewController*>(real.get()), nullptr);
}
