#pragma once

#include <functional>

class ViewController;

// Makes the sign-in screen, the root after a forgotten passcode or a lost session. Until the
// sign-in part of the app installs its screen (main), a placeholder stands in.
class SignInScreenFactory
{
public:
    static ViewController* make();
    static void setFactory(std::function<ViewController*()> factory);
};
