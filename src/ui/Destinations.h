#pragma once

#include "ui/Destination.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The screens one part of the app opens in another, each with the inputs it takes. The app fills
// the entries at start-up (AppWiring::install, then AppScreens::install); an entry nobody
// filled makes a placeholder named after its screen that carries the inputs as Qt properties.
class Destinations
{
public:
    // ---- Sign-in roads ----
    // The sign-in screen that follows a sign-out.
    static Destination<>& signInScreen();
    // The five-tab container.
    static Destination<>& mainScreen();
    // The circle manager's home.
    static Destination<>& circleManagerHome();
    // The bind-a-scale page; 1 is the sign-in road, 2 the measuring tab, 3 the device list.
    static Destination<int>& bindDevicePage();
    // How to bind a scale.
    static Destination<>& bindDeviceExplanation();
    static Destination<>& registerPage();
    // The new QQ user's profile.
    static Destination<>& newQQUserProfilePage();
    // The sign-up that makes an account of a QQ user's details.
    static Destination<>& qqInformationRegisterPage();
    // The profile form of a signed-in account whose profile has no birthday yet; saving it goes
    // on to the main screen.
    static Destination<>& profileCompletionPage();
    static Destination<>& passwordChangePage();
    // Binding a phone number to a QQ account, with the registration parameters.
    static Destination<QVariantMap>& phoneBindingPage();

    // ---- Profiles and people ----
    // The signed-in user's own profile form.
    static Destination<>& ownProfilePage();
    // A profile form (name shown, a new member or not, the member's record).
    static Destination<QString, bool, QVariantMap>& profilePage();
    // The waist-to-hip ratio explained.
    static Destination<>& waistHipRatioExplanation();
    // What the baby mode is.
    static Destination<>& babyModeExplanation();
    // The visitor's measuring form.
    static Destination<>& visitorPage();
    // A relation's profile page (permissions, how it was reached, "1" household, "2" friend, "3"
    // another user, and the relation's record).
    static Destination<QVariantList, int, QString, QVariantMap>& relationProfilePage();
    // Another person's history (days fetched for it, user id, profile, relation type).
    static Destination<QVariant, QString, QVariantMap, QString>& personHistory();
    // The signed-in user's history (days, or none to ask for them; user id).
    static Destination<QVariant, QString>& ownHistory();
    static Destination<>& trendChart();
    static Destination<>& goalSetting();
    static Destination<>& moodDiary();
    // A measurement's report (values, the person's values, score).
    static Destination<QStringList, QStringList, QString>& measurementReport();
    static Destination<>& myDevicesPage();
    static Destination<>& passcodeSettings();
    static Destination<>& startTabSetting();

    // ---- Community and chat ----
    static Destination<QString, QString>& postsList();
    static Destination<QString>& followedCirclesAndExperts();
    static Destination<QVariantMap>& clubEssenceAndServe();
    static Destination<QVariantMap>& createdCircleHome();
    static Destination<QString>& healthExpertDetails();
    static Destination<QVariantMap>& circleDetails();
    // The chat with a partner (chat name, title, isAdmin "1" or "0").
    static Destination<QString, QString, QString>& chat();
    static Destination<>& systemMessages();

    // ---- The 21-day plan, diet and sports ----
    // A page by its class name with the properties its opener sets on it.
    static Destination<QString, QVariantMap>& planPage();
};
