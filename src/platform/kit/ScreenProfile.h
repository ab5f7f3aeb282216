#pragma once

// The phone screen the window imitates: 320 points wide, 568 (4-inch) or 480 (3.5-inch) high.
// Pictures and page heights are chosen by the 4-inch test.
class ScreenProfile
{
public:
    static constexpr int width = 320;
    static constexpr int statusBarHeight = 20;
    static constexpr int navigationBarHeight = 64;  // status bar included
    static constexpr int tabBarHeight = 49;

    static int height();
    static bool isFourInch();
    static void setHeight(int points);  // 568 or 480
    // The page height below the navigation bar: 504 on 4-inch screens, else 416.
    static int pageHeight();
};
