#include "community/circles/AddCircleListViewController.h"

#include "community/circles/PopularCircleRankingViewController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/PageBackground.h"

AddCircleListViewController::AddCircleListViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("AddCircleListViewController"));
}

void AddCircleListViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QStringLiteral("添加圈子"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    m_optionBar = new OptionBar({QStringLiteral("人气周榜"), QStringLiteral("人气总榜")}, this);
    m_optionBar->setObjectName(QStringLiteral("rankingOptionBar"));
    m_optionBar->setGeometry(0, 0, ScreenProfile::width, optionBarHeight);
    m_optionBar->show();
    connect(m_optionBar, &OptionBar::selectedIndexChanged, this, [this](int index) { showTab(index); });
    m_weekChart = new PopularCircleRankingViewController(QStringLiteral("week"));
    m_totalList = new PopularCircleRankingViewController(QStringLiteral("top"));
    m_pages.add(m_weekChart);
    m_pages.add(m_totalList);
    showTab(0);
}

void AddCircleListViewController::showTab(int index)
{
    PopularCircleRankingViewController* hidden = index == 0 ? m_totalList : m_weekChart;
    if (!m_pages.show(index))
        return;
    hidden->clearSelection();
    if (m_optionBar->selectedIndex() != index)
        m_optionBar->setSelectedIndex(index);
}

PopularCircleRankingViewController* AddCircleListViewController::rankingTheUserCameFrom() const
{
    if (m_weekChart && m_weekChart->selectedRow() >= 0)
        return m_weekChart;
    return m_totalList;
}
