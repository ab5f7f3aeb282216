#include "account/AccountDestinations.h"

#include "account/FillInUserInfoForQQLoginViewController.h"
#include "account/RegisterViewController.h"
#include "app/MainViewController.h"
#include "scale/BindDeviceViewController.h"
#include "ui/PlaceholderViewController.h"
#include "ui/QuenvarBaseUINavigationController.h"  // before the container, which holds stacks by QPointer

#include <QVariant>

namespace {

struct Factories {
    AccountDestinations::Factory main;
    AccountDestinations::Factory circleHome;
    AccountDestinations::BindDeviceFactory bindDevice;
    AccountDestinations::Factory registration;
    AccountDestinations::Factory qqProfile;
    AccountDestinations::Factory profileCompletion;
};

Factories& factories()
{
    static Factories f;
    return f;
}

// Named after the screen it stands for, so the road can be followed.
PlaceholderViewController* placeholder(const char* screenName)
{
    auto* screen = new PlaceholderViewController(QLatin1String(screenName));
    screen->setObjectName(QLatin1String(screenName));
    return screen;
}

ViewController* make(const AccountDestinations::Factory& factory, const char* screenName)
{
    return factory ? factory() : placeholder(screenName);
}

} // namespace

ViewController* AccountDestinations::mainScreen()
{
    return factories().main ? factories().main() : new MainViewController;
}

ViewController* AccountDestinations::circleManagerHome()
{
    return make(factories().circleHome, "CircleTheMainViewController");
}

ViewController* AccountDestinations::bindDevicePage(int fromControllerType)
{
    if (factories().bindDevice)
        return factories().bindDevice(fromControllerType);
    auto* page = new BindDeviceViewController;
    page->setFromControllerType(fromControllerType);
    return page;
}

ViewController* AccountDestinations::registerPage()
{
    return factories().registration ? factories().registration() : new RegisterViewController;
}

ViewController* AccountDestinations::newQQUserProfilePage()
{
    return factories().qqProfile ? factories().qqProfile() : new FillInUserInfoForQQLoginViewController;
}

ViewController* AccountDestinations::profileCompletionPage()
{
    return make(factories().profileCompletion, "UserInfoViewController");
}

void AccountDestinations::setMainScreenFactory(Factory factory) { factories().main = std::move(factory); }
void AccountDestinations::setCircleManagerHomeFactory(Factory factory) { factories().circleHome = std::move(factory); }
void AccountDestinations::setBindDevicePageFactory(BindDeviceFactory factory) { factories().bindDevice = std::move(factory); }
void AccountDestinations::setRegisterPageFactory(Factory factory) { factories().registration = std::move(factory); }
void AccountDestinations::setNewQQUserProfilePageFactory(Factory factory) { factories().qqProfile = std::move(factory); }
void AccountDestinations::setProfileCompletionPageFactory(Factory factory)
{
    factories().profileCompletion = std::move(factory);
}
