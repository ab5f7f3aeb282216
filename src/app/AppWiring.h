#pragma once

// Fills what the parts reach of each other through ui: the destinations registry with the screens
// each part opens in another (the sign-in screen, the container, the bind-a-scale, profile,
// report, device and settings pages), the scale link's calls and the health store. The program
// installs them at start (AppScreens::install), and the tests before each test, so both reach the
// same screens and links.
namespace AppWiring {

void install();

} // namespace AppWiring
