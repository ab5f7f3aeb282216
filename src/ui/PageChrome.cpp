#include "ui/PageChrome.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ViewController.h"
#include "ui/BarButtonItemFactory.h"

#include <QPointer>

void PageChrome::apply(ViewController* page, const QColor& background)
{
    setBackground(page, background);
    QPointer<ViewController> guarded(page);
    page->navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), page, [guarded] {
            if (guarded)
                back(guarded);
        }));
}

void PageChrome::setBackground(QWidget* view, const QColor& background)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, background);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

void PageChrome::back(ViewController* page)
{
    if (NavigationController* navigation = page->navigationController())
        navigation->popViewController(true);
}
