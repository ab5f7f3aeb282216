#pragma once

#include <QUrl>

#include <functional>

// The phone's application object as far as the app uses it: the icon badge number, the
// registration for remote notifications and handing an address to the system to open.
class Application
{
public:
    // Badge, sound and alert.
    static constexpr int allNotificationTypes = 7;

    static int applicationIconBadgeNumber();
    static void setApplicationIconBadgeNumber(int number);

    static void registerUserNotificationSettings(int types);
    static void registerForRemoteNotifications();
    static bool isRegisteredForRemoteNotifications();
    static int registeredNotificationTypes();

    // The system's opener (the desktop's browser) unless one is installed; an empty function
    // restores it.
    using UrlOpener = std::function<bool(const QUrl& url)>;
    static bool openURL(const QUrl& url);
    static void setUrlOpener(UrlOpener opener);

    // Forgets everything it was told, as on a fresh install (test fixtures start from here).
    static void reset();
};
