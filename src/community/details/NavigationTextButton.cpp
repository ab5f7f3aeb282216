#include "community/details/NavigationTextButton.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "ui/AppFont.h"

namespace NavigationTextButton {

BarButtonItem* make(const QString& title, const QString& objectName, QObject* owner, std::function<void()> action)
{
    auto* button = new Button;
    button->setObjectName(objectName);
    button->resize(44, 44);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(18));
    QObject::connect(button, &Button::clicked, owner, std::move(action));
    return new BarButtonItem(button, owner);
}

} // namespace NavigationTextButton
