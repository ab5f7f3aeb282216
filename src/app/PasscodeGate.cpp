#include "app/PasscodeGate.h"

#include "app/AppDelegate.h"
#include "app/SignInScreenFactory.h"
#include "app/VermlockViewController.h"
#include "platform/kit/Window.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "ui/QuenvarBaseUINavigationController.h"

PasscodeGate::PasscodeGate(QObject* parent) : QObject(parent) {}

PasscodeGate* PasscodeGate::shared()
{
    static PasscodeGate* gate = new PasscodeGate;
    return gate;
}

VermlockViewController* PasscodeGate::makeEnterScreen()
{
    auto* screen = new VermlockViewController(VermlockActionEnter);
    screen->setDelegate(this);
    screen->setSimple(true);
    return screen;
}

void PasscodeGate::showAsRoot(Window* window)
{
    if (window)
        window->setRootViewController(makeEnterScreen());
}

void PasscodeGate::presentOverRoot(Window* window)
{
    if (window && window->rootViewController())
        window->rootViewController()->presentViewController(makeEnterScreen(), true);
}

void PasscodeGate::VermlockViewControllerDidEnterPasscode(VermlockViewController*)
{
    if (m_continueStart)
        m_continueStart();
}

void PasscodeGate::VermlockViewControllerDidCancel(VermlockViewController* screen)
{
    LocalNotificationCenter::cancelAllLocalNotifications();
    Window* window = screen ? qobject_cast<Window*>(screen->window()) : nullptr;
    if (!window)
        window = Window::keyWindow();
    if (window)
        window->setRootViewController(new QuenvarBaseUINavigationController(SignInScreenFactory::make()));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
}
