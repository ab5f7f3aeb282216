#include "ui/SignInScreenRoute.h"

#include "platform/kit/Window.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/QuenvarBaseUINavigationController.h"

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
    CommonHelp::doSomethingWhenCancle();
    showNewSignInScreen(screen);
}
