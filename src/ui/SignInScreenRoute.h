#pragma once

#include <QString>

class QWidget;
class ViewController;
class Window;

// Where the screens send the user when the phone is signed out under them. The sign-in screen
// itself is the app's (Destinations::signInScreen).
class SignInScreenRoute
{
public:
    // The window the screen is shown in, else the key window.
    static Window* windowOf(QWidget* screen);
    // Makes the controller the root of the screen's window (the old root goes).
    static void replaceRoot(QWidget* screen, ViewController* controller);
    // A new sign-in screen in a navigation stack of its own becomes the window's root.
    static void showNewSignInScreen(QWidget* screen);

    // The one answer to a session's end, whoever learnt of it (a refusal of any request, the chat
    // service, a screen): every dialog, sheet, panel and presented screen goes with the keys, the
    // account's state on the phone is wiped, a new sign-in screen becomes the root and an alert
    // says `words` (empty: another device took the session over). Told again once it is done, it
    // changes nothing.
    static void endSession(QWidget* screen, const QString& words = QString());
    // A request's refusal ended the session: answered as above while a session is on; with none,
    // the screen that sent the request answers it.
    static void serverEndedSession(const QString& words);
    // The answer to a session taken over on another device, as a screen learnt of it.
    static void signOutAfterSessionKicked(QWidget* screen);
    // The user's own 注销: the chat account logs off, the badge, push alias, signed-in state and
    // reminders go, the scale lets go, and the window starts over on a new sign-in screen.
    static void signOutByUser(QWidget* screen);
};
