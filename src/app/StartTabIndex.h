#pragma once

#include <QString>

// The tab the five-tab container opens on, kept as text under "startViewControllerIndex".
class StartTabIndex
{
public:
    static QString key();  // "startViewControllerIndex"
    static constexpr int tabCount = 5;

    // The stored index; a missing or empty value, or one outside the tabs, gives 0 and stores "0".
    static int read();
};
