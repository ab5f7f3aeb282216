#include "ui/PageChrome.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/ViewController.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/PageBackground.h"

#include <QPointer>

void PageChrome::apply(ViewController* page, const QColor& background)
{
    PageBackground::fill(page, background);
    QPointer<ViewController> guarded(page);
    BarButtonItemFactory::setBackItem(page, [guarded] {
        if (guarded)
            back(guarded);
    });
}

void PageChrome::back(ViewController* page)
{
    if (NavigationController* navigation = page->navigationController())
        navigation->popViewController(true);
}
