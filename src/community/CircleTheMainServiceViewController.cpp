#include "community/CircleTheMainServiceViewController.h"

#include "community/ServiceMenuGrid.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/StatusBar.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"

CircleTheMainServiceViewController::CircleTheMainServiceViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CircleTheMainServiceViewController"));
}

CircleTheMainServiceViewController::~CircleTheMainServiceViewController() = default;

void CircleTheMainServiceViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("服务"));
    PageBackground::fill(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    m_grid = std::make_unique<ServiceMenuGrid>(
        this, QStringList{QStringLiteral("zazAzozuv_addCircleSreve_1.png"), QStringLiteral("zazAzozuv_addCircleSreve_2.png"),
                          QStringLiteral("zazAzozuv_addCircleSreve_3.png"), QStringLiteral("zazAzozuv_addCircleSreve_4.png")});
}

void CircleTheMainServiceViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    m_grid->applyTheme();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    StatusBar::setHidden(false);
    CommonHelp::alertWithMessage(QStringLiteral("服务功能暂未开通"));
}

void CircleTheMainServiceViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
