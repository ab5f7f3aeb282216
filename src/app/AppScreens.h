#pragma once

// Hands each part of the app the screens of the other parts it opens: the destinations
// (AppWiring), the sign-in screen, the container's tab roots and the pages reached from
// them. The program installs them at start; tests that launch the app as the program does
// install the same ones.
namespace AppScreens {

void install();

// Parts of install, for tests that open one road: the history and trend chart where the
// analysis tab opens them, and another person's history where the people pages open it.
void installHistoryScreens();
void installPeopleScreens();

} // namespace AppScreens
