#pragma once

#include <QString>

#include <functional>

class ViewController;

// One row of the system tab's menu: its icon, its title, whether the icon takes the theme
// colour, what a tap opens and whether the row carries the push switch.
class SystemModel
{
public:
    // What a tap on the row does.
    enum class Target { None, Push, QQHealth, Feedback };
    // Makes the row's screen anew for every tap, so a screen always starts in its first state.
    using ScreenFactory = std::function<ViewController*()>;

    static SystemModel initSettingCellModelWithImage(const QString& imageName, const QString& title, int renderFlag,
                                                     Target target, ScreenFactory viewController, int switchFlag);

    QString imageName;
    QString title;
    int renderFlag = 0;
    Target target = Target::None;
    ScreenFactory viewController;
    int switchFlag = 0;
};
