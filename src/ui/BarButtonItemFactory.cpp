#include "ui/BarButtonItemFactory.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "ui/ButtonHelpers.h"

BarButtonItem* BarButtonItemFactory::barButtonItemWithImageName(const QString& imageName, QObject* target,
                                                                std::function<void()> action)
{
    auto* button = new Button;
    button->setObjectName(imageName.section(QLatin1Char('.'), 0, 0));
    const QSizeF size = ButtonHelpers::setAllBackGroundWithImageName(button, imageName);
    button->setGeometry(0, 0, qRound(size.width()), qRound(size.height()));
    button->setFixedSize(qRound(size.width()), qRound(size.height()));
    if (action)
        QObject::connect(button, &QAbstractButton::clicked, target ? target : button, [action] { action(); });
    return new BarButtonItem(button, target);
}
