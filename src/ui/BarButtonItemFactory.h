#pragma once

#include <QString>

#include <functional>

class BarButtonItem;
class QObject;

class Button;
class ViewController;

class BarButtonItemFactory
{
public:
    // A bar item showing a picture button as large as the picture (pressed: its "_highlighted"
    // twin). The action runs on a tap while `target` lives.
    static BarButtonItem* barButtonItemWithImageName(const QString& imageName, QObject* target,
                                                     std::function<void()> action);
    // The back arrow "navigationBar_leftItem.png" as the screen's left item.
    static void setBackItem(ViewController* screen, std::function<void()> action);
    // A 40 x 40 button with a white title as the screen's right item.
    static Button* setTextItem(ViewController* screen, const QString& title, std::function<void()> action);
    // The "编辑完成" item of a form: a 70 x 44 white text button made the screen's right item,
    // hidden until the form shows it while a field is edited.
    static Button* editDoneButton(ViewController* screen, std::function<void()> action);
};
