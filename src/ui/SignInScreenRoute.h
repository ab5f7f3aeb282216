#pragma once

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
    // The answer to a session taken over on another device: the forced sign-out, then a new
    // sign-in screen.
    static void signOutAfterSessionKicked(QWidget* screen);
    // The user's own 注销: the chat account logs off, the badge, push alias, signed-in state and
    // reminders go, the scale lets go, and a new sign-in screen becomes the root.
    static void signOutByUser(QWidget* screen);
};
