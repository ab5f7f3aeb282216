#include "community/circles/CircleHomeContainer.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/SegmentedControl.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/PageBackground.h"

CircleHomeContainer::CircleHomeContainer(QWidget* parent) : QuenvarBaseViewController(parent) {}

CircleHomeContainer::~CircleHomeContainer()
{
    removeSegmentedControl();
}

void CircleHomeContainer::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setNavigationbarItem();
    setSegmentedControl();
    for (ViewController* child : createChildViewControllers())
        m_pages.add(child);
    showChild(0);
}

void CircleHomeContainer::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    if (m_segmentControl)
        m_segmentControl->show();
}

void CircleHomeContainer::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    if (m_segmentControl)
        m_segmentControl->hide();
}

void CircleHomeContainer::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
}

void CircleHomeContainer::setSegmentedControl()
{
    m_segmentControl = new SegmentedControl(segmentTitles());
    m_segmentControl->setObjectName(QStringLiteral("segmentControl"));
    m_segmentControl->resize(200, 24);
    m_segmentControl->setSelectedSegmentIndex(0);
    styleSegmentedControl(m_segmentControl);
    connect(m_segmentControl, &SegmentedControl::valueChanged, this, [this](int index) { showChild(index); });
    // In the title's place, so the bar shows it only while this home is on top.
    navigationItem()->setTitleView(m_segmentControl);
}

void CircleHomeContainer::showChild(int index)
{
    if (!m_pages.show(index))
        return;
    if (m_segmentControl && m_segmentControl->selectedSegmentIndex() != index)
        m_segmentControl->setSelectedSegmentIndex(index);
}

void CircleHomeContainer::back()
{
    NavigationController* navigation = navigationController();
    if (navigation)
        navigation->popToRootViewController(true);
    removeSegmentedControl();
}

void CircleHomeContainer::removeSegmentedControl()
{
    if (!m_segmentControl)
        return;
    navigationItem()->setTitleView(nullptr);
    m_segmentControl->hide();
    m_segmentControl->deleteLater();
    m_segmentControl = nullptr;
}
