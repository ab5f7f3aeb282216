#pragma once

#include <QString>

class User;
class ViewController;

// Opens the page of an account tapped anywhere in the app (people, community).
class ZazAzozuvTool
{
public:
    // Opens the page of a tapped account on the screen's stack, by its role: an ordinary user's
    // profile page after the server's detail of him (the own account opens the profile form), a
    // health expert's or a circle's page. One opening at a time in the whole app.
    static void checkUserInfoWithUser(const User& user, ViewController* controller, const QString& clubId);
    static bool isOpeningUser();
};
