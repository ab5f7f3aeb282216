#include "platform/kit/Application.h"

#include <QDesktopServices>

namespace {
struct State {
    int badge = 0;
    int types = 0;
    bool registered = false;
    Application::UrlOpener opener;
};
State& state()
{
    static State s;
    return s;
}
} // namespace

int Application::applicationIconBadgeNumber() { return state().badge; }
void Application::setApplicationIconBadgeNumber(int number) { state().badge = number; }

void Application::registerUserNotificationSettings(int types) { state().types = types; }
void Application::registerForRemoteNotifications() { state().registered = true; }
bool Application::isRegisteredForRemoteNotifications() { return state().registered; }
int Application::registeredNotificationTypes() { return state().types; }

bool Application::openURL(const QUrl& url)
{
    if (state().opener)
        return state().opener(url);
    return QDesktopServices::openUrl(url);
}

void Application::setUrlOpener(UrlOpener opener)
{
    state().opener = std::move(opener);
}

void Application::reset()
{
    state() = State();
}
