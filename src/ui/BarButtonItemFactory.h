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
    // The "编辑完成" item of a form: a 70 x 44 white text button made the screen's right item,
    // hidden until the form shows it while a field is edited.
    static Button* editDoneButton(ViewController* screen, std::function<void()> action);
};
