#include "ui/BarButtonItemFactory.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ViewController.h"
#include "ui/AppFont.h"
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

void BarButtonItemFactory::setBackItem(ViewController* screen, std::function<void()> action)
{
    screen->navigationItem()->setLeftBarButtonItem(
        barButtonItemWithImageName(QStringLiteral("navigationBar_leftItem.png"), screen, std::move(action)));
}

Button* BarButtonItemFactory::setTextItem(ViewController* screen, const QString& title, std::function<void()> action)
{
    auto* button = new Button;
    button->resize(40, 40);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(16));
    QObject::connect(button, &QAbstractButton::clicked, screen, [action] { action(); });
    screen->navigationItem()->setRightBarButtonItem(new BarButtonItem(button, screen));
    return button;
}

Button* BarButtonItemFactory::editDoneButton(ViewController* screen, std::function<void()> action)
{
    // The bar shows its item whenever it lays out; the button inside comes and goes with editing.
    auto* holder = new QWidget;
    holder->resize(70, 44);
    auto* button = new Button(holder);
    button->setObjectName(QStringLiteral("editButton"));
    button->setGeometry(0, 0, 70, 44);
    button->setTitle(QStringLiteral("编辑完成"));
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(16));
    QObject::connect(button, &QAbstractButton::clicked, screen, [action] { action(); });
    screen->navigationItem()->setRightBarButtonItem(new BarButtonItem(holder, screen));
    button->hide();
    return button;
}
