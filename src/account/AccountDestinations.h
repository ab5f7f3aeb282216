#pragma once

#include <QString>

#include <functional>

class ViewController;

// The screens of other parts of the app that the sign-in roads open. Each comes from a factory
// the app may install; by default the real screen (the main container, the bind-a-scale page,
// the registration page, the new QQ user's profile),
// and for screens that do not exist yet a placeholder carrying the screen's name as its
// objectName. An empty factory restores the default.
class AccountDestinations
{
public:
    using Factory = std::function<ViewController*()>;
    using BindDeviceFactory = std::function<ViewController*(int fromControllerType)>;

    // The five-tab container (MainViewController).
    static ViewController* mainScreen();
    // The circle manager's home (CircleTheMainViewController).
    static ViewController* circleManagerHome();
    // The bind-a-scale page (BindDeviceViewController); 1 is the sign-in road.
    static ViewController* bindDevicePage(int fromControllerType);
    // The registration page (RegisterViewController).
    static ViewController* registerPage();
    // The new QQ user's profile (FillInUserInfoForQQLoginViewController).
    static ViewController* newQQUserProfilePage();
    // The profile form (UserInfoViewController) for a signed-in account whose profile has no
    // birthday yet; saving it goes on to the main screen.
    static ViewController* profileCompletionPage();

    static void setMainScreenFactory(Factory factory);
    static void setCircleManagerHomeFactory(Factory factory);
    static void setBindDevicePageFactory(BindDeviceFactory factory);
    static void setRegisterPageFactory(Factory factory);
    static void setNewQQUserProfilePageFactory(Factory factory);
    static void setProfileCompletionPageFactory(Factory factory);
};
