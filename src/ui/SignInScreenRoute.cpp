#include "ui/SignInScreenRoute.h"

#include "platform/kit/Application.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "platform/sdk/PushClient.h"
#include "store/QuenvarUserDefault.h"
#include "store/SignOutWipe.h"
#include "ui/AppScaleLink.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/UiLog.h"

Window* SignInScreenRoute::windowOf(QWidget* screen)
{
    if (screen) {
        if (auto* window = qobject_cast<Window*>(screen->window()))
            return window;
    }
    return Window::keyWindow();
}

void SignInScreenRoute::replaceRoot(QWidget* screen, ViewController* controller)
{
    if (Window* window = windowOf(screen))
        window->setRootViewController(controller);
    else
        delete controller;
}

void SignInScreenRoute::showNewSignInScreen(QWidget* screen)
{
    replaceRoot(screen, new QuenvarBaseUINavigationController(Destinations::signInScreen.make()));
}

void SignInScreenRoute::signOutAfterSessionKicked(QWidget* screen)
{
    qCInfo(lcUi) << "the session ended: the account signed in on another device";
    CommonHelp::doSomethingWhenCancle();
    showNewSignInScreen(screen);
}

void SignInScreenRoute::signOutByUser(QWidget* screen)
{
    qCInfo(lcUi) << "the session ended: the user signed out";
    ChatClient::sharedClient()->asyncLogoff();
    Application::setApplicationIconBadgeNumber(0);
    PushClient::setAlias(QStringLiteral(""), CommonHelp::tagsAliasCallback);
    QuenvarUserDefault::ClearAll();
    QuenvarUserDefault::SaveCurrentUser(std::nullopt);
    AppScaleLink::disconnect();
    LocalNotificationCenter::cancelAllLocalNotifications();
    // As every other way out of an account: nothing of the signed-in screens stays under it.
    showNewSignInScreen(screen);
}
