#include "ui/ButtonHelpers.h"

#include "platform/kit/Button.h"
#include "ui/ImageLibrary.h"
#include "ui/StringHelpers.h"

QSizeF ButtonHelpers::setAllBackGroundWithImageName(Button* button, const QString& imageName)
{
    if (!button || !ImageLibrary::contains(imageName))
        return QSizeF(0, 0);
    const QImage normal = ImageLibrary::imageNamed(imageName);
    button->setBackgroundImage(normal, Button::State::Normal);
    const QString highlightedName = StringHelpers::fileNameAppend(imageName, QStringLiteral("_highlighted"));
    if (ImageLibrary::contains(highlightedName))
        button->setBackgroundImage(ImageLibrary::imageNamed(highlightedName), Button::State::Highlighted);
    return ImageLibrary::pointSize(normal);
}
