#include "community/experts/TopicEssenceAndServeViewController.h"

#include "community/HealthExpertsServeViewController.h"
#include "community/experts/HealthExpertsEssenceViewController.h"
#include "community/experts/HealthExpertsTopicViewController.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/PageBackground.h"

namespace {

const QString kExpertListKind = QStringLiteral("expert_essence");

} // namespace

TopicEssenceAndServeViewController::TopicEssenceAndServeViewController(const QString& expertID, const QString& accountName,
                                                                       QWidget* parent)
    : QuenvarBaseViewController(parent), m_expertID(expertID), m_accountName(accountName)
{
    setObjectName(QStringLiteral("TopicEssenceAndServeViewController"));
}

TopicEssenceAndServeViewController::~TopicEssenceAndServeViewController()
{
    // The control lives on the navigation bar only while this page is on the stack.
    delete m_segmentControl;
}

void TopicEssenceAndServeViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    navigationItem()->setLeftBarButtonItem(
        BarButtonItemFactory::barButtonItemWithImageName(QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));

    auto* topics = new HealthExpertsTopicViewController;
    topics->setExpertID(m_expertID);
    topics->setListCategory(kExpertListKind);
    m_pages.add(topics);
    auto* essence = new HealthExpertsEssenceViewController;
    essence->setListCategory(kExpertListKind);
    essence->setExpertID(m_expertID);
    m_pages.add(essence);
    m_pages.add(new HealthExpertsServeViewController);
    changeViewControllerWithIndex(0);
}

void TopicEssenceAndServeViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (!m_segmentControl) {
        if (NavigationController* navigation = navigationController()) {
            auto* control = new SegmentedControl({QStringLiteral("话题"), QStringLiteral("精华"), QStringLiteral("服务")},
                                                 navigation->navigationBar());
            control->setObjectName(QStringLiteral("expertSegmentControl"));
            control->setGeometry(60, ScreenProfile::statusBarHeight + 9, 200, 26);
            control->setSelectedSegmentIndex(0);
            connect(control, &SegmentedControl::valueChanged, this, &TopicEssenceAndServeViewController::changeViewControllerWithIndex);
            m_segmentControl = control;
        }
    }
    if (m_segmentControl) {
        m_segmentControl->show();
        m_segmentControl->raise();
    }
}

void TopicEssenceAndServeViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    if (m_segmentControl)
        m_segmentControl->hide();
}

void TopicEssenceAndServeViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
    delete m_segmentControl;
}

void TopicEssenceAndServeViewController::changeViewControllerWithIndex(int index)
{
    m_pages.show(index);
}
