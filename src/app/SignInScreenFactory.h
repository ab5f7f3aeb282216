#pragma once

#include <functional>

class ViewController;

// Makes the sign-in screen, the root after a forgotten passcode or a lost session, and the screen
// of Destinations::signInScreen: the account's ChoiceViewController unless another is installed.
class SignInScreenFactory
{
public:
    static ViewController* make();
    static void setFactory(std::function<ViewController*()> factory);
};
