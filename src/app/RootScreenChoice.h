#pragma once

#include <QString>
#include <QVariantMap>

class ViewController;

// Which screen the window starts on once the passcode gate (if any) is passed: the holiday
// splash while its picture is cached and today lies in its window, the welcome pages on the first
// start of a new app version, else the signed-in account's home (the circle manager's home for
// role 2, the five-tab container otherwise) or the sign-in screen. The holiday splash and the
// welcome pages carry on with the later steps themselves.
class RootScreenChoice
{
public:
    // The whole choice of a start. A household member chosen in the last run is forgotten: the
    // account owner is the current user again, except for a circle manager.
    static ViewController* chooseAtStart();
    // The choice once the holiday splash has been shown, by whether the version it read differs
    // from the stored one: no second splash, no owner reset.
    static ViewController* chooseAfterSplash(bool newAppVersion);

    // The key under which the version the welcome pages were last shown for is stored.
    static QString versionKey();  // "CFBundleShortVersionString"
    static QString storedVersion();
    static QString appVersion();
    static bool isNewAppVersion();
    // The welcome pages are shown for this version: push messages are switched on again and the
    // version is stored.
    static void recordWelcomeForThisVersion();

    // The cached picture's address when the splash is due today, else an empty text.
    static QString dueHolidaySplashUrl();

    // A current user is stored and it is usable.
    static bool isSignedIn();
    static bool isCircleManager(const QVariantMap& user);
    // Makes the account owner the current user again. False when the store could not be read:
    // the current user then stays as stored.
    static bool restoreAccountOwner();

    // `plainNavigation`: the splash and welcome pages put these in the platform's own stack.
    static ViewController* signInRoot(bool plainNavigation = false);
    // A new version's welcome pages, or the sign-in screen where the preferences were damaged
    // under an account.
    static ViewController* welcomeOrDamagedSignIn(bool plainNavigation);
    static ViewController* signedInRoot(bool plainNavigation = false);
};
