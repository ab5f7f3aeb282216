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

#include "platform/foundation/UserDefaults.h"

#include <QLoggingCategory>
#include <QPointer>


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

namespace {

// The sign-in screen the route made last: the root of a window whose session already ended.
QPointer<ViewController>& signInRootMadeLast()
{
    static QPointer<ViewController> root;
    return root;
}

} // namespace

void SignInScreenRoute::showNewSignInScreen(QWidget* screen)
{
    auto* root = new QuenvarBaseUINavigationController(Destinations::signInScreen.make());
    signInRootMadeLast() = root;
    replaceRoot(screen, root);
}

void SignInScreenRoute::endSession(QWidget* screen, const QString& words)
{
    Window* window = windowOf(screen);
    const bool signedIn = UserDefaults::standard().boolForKey(QStringLiteral("appLoadMore"));
    // Told again (a screen's own answer after the client's, a late reply): the sign-in screen is
    // on show already, with what was said the first time.
    if (!signedIn && window && signInRootMadeLast() && window->rootViewController() == signInRootMadeLast())
        return;
    qCInfo(lcUi) << "session ended" << (signedIn ? "while signed in" : "with no session on");
    if (signedIn && window)
        window->closeOverlays();
    CommonHelp::doSomethingWhenCancle(words);
    showNewSignInScreen(screen);
}

void SignInScreenRoute::serverEndedSession(const QString& words)
{
    if (UserDefaults::standard().boolForKey(QStringLiteral("appLoadMore")))
        endSession(nullptr, words);
}

void SignInScreenRoute::signOutAfterSessionKicked(QWidget* screen)
{
    endSession(screen);
}

void SignInScreenRoute::signOutByUser(QWidget* screen)
{
    if (Window* window = windowOf(screen))
        window->closeOverlays();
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
