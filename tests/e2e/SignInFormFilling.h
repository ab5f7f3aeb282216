#pragma once

#include <QString>

// Types the phone and password into the sign-in screen on show and taps "登录", as a user
// signing in does; the screen the sign-in leads to is the caller's to wait for.
void signInOnTheScreen(const QString& phone, const QString& password);
