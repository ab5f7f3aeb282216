#include "community/HealthExpertsServeViewController.h"

#include "community/ServiceMenuGrid.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/StatusBar.h"
#include "ui/PageBackground.h"

HealthExpertsServeViewController::HealthExpertsServeViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("HealthExpertsServeViewController"));
}

HealthExpertsServeViewController::~HealthExpertsServeViewController() = default;

void HealthExpertsServeViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    m_grid = std::make_unique<ServiceMenuGrid>(
        this, QStringList{QStringLiteral("zazAzozuv_addCircleSreve_1.png"), QStringLiteral("zazAzozuv_addCircleSreve_2.png"),
                          QStringLiteral("zazAzozuv_addCircleSreve_5.png"), QStringLiteral("zazAzozuv_addCircleSreve_6.png")});
}

void HealthExpertsServeViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    m_grid->applyTheme();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    StatusBar::setHidden(false);
}
