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
    // The pressed look is looked for only when the button is first pressed.
    const QString highlightedName = StringHelpers::fileNameAppend(imageName, QStringLiteral("_highlighted"));
    button->setDeferredBackgroundImage(
        [highlightedName] {
            return ImageLibrary::contains(highlightedName) ? ImageLibrary::imageNamed(highlightedName) : QImage();
        },
        Button::State::Highlighted);
    return ImageLibrary::pointSize(normal);
}
