#pragma once

#include <QString>

#include <functional>

class MainViewController;
class ViewController;

// Makes the root screen of each of the container's five tabs. A tab whose screen is not built
// yet gets a placeholder; each part of the app installs its own screen for its tab (main).
class TabRootFactory
{
public:
    // The container is handed over so a root can take it as its delegate (the my page does).
    using Factory = std::function<ViewController*(MainViewController* container)>;

    static ViewController* make(int index, MainViewController* container);
    static void setFactory(int index, Factory factory);
    // Placeholders again for every tab.
    static void reset();

    // "体检", "服务", "vuri", "系统", "我的".
    static QString title(int index);
    // "tabbar_detection.png" ... "tabbar_my.png".
    static QString imageName(int index);
};
