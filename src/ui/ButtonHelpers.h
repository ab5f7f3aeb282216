#pragma once

#include <QSizeF>
#include <QString>

class Button;

class ButtonHelpers
{
public:
    // The named picture as the normal background and its "_highlighted" twin as the pressed
    // one; the normal picture's size in points, or an empty size when the name has no picture.
    static QSizeF setAllBackGroundWithImageName(Button* button, const QString& imageName);
};
