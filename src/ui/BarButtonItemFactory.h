#pragma once

#include <QString>

#include <functional>

class BarButtonItem;
class QObject;

class BarButtonItemFactory
{
public:
    // A bar item showing a picture button as large as the picture (pressed: its "_highlighted"
    // twin). The action runs on a tap while `target` lives.
    static BarButtonItem* barButtonItemWithImageName(const QString& imageName, QObject* target,
                                                     std::function<void()> action);
};
