#pragma once

// Hands each part of the app the screens of the other parts it opens: the sign-in screen, the
// container's tab roots and the pages reached from them. The program installs them at start;
// tests that launch the app as the program does install the same ones.
namespace AppScreens {

void install();

} // namespace AppScreens
