#include "community/circles/AddCircleListViewController.h"

#include "community/circles/PopularCircleRankingViewController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/PageBackground.h"

namespace {

constexpr int kRankingOptionBarHeight = 40;

} // namespace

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
    m_optionBar->setGeometry(0, 0, ScreenProfile::width, kRankingOptionBarHeight);
    m_optionBar->show();
    connect(m_optionBar, &OptionBar::selectedIndexChanged, this, [this](int index) { showTab(index); });
    m_weekChart = new PopularCircleRankingViewController(QStringLiteral("week"));
    m_totalList = new PopularCircleRankingViewController(QStringLiteral("top"));
    addChild(m_weekChart);
    addChild(m_totalList);
    showTab(0);
}

void AddCircleListViewController::showTab(int index)
{
    PopularCircleRankingViewController* shown = index == 0 ? m_weekChart : m_totalList;
    PopularCircleRankingViewController* hidden = index == 0 ? m_totalList : m_weekChart;
    if (!shown || index == m_shownTab)
        return;
    m_shownTab = index;
    hidden->clearSelection();
    hidden->hide();
    placeShownTab();
    shown->loadViewIfNeeded();
    shown->show();
    shown->raise();
    if (m_optionBar->selectedIndex() != index)
        m_optionBar->setSelectedIndex(index);
}

PopularCircleRankingViewController* AddCircleListViewController::rankingTheUserCameFrom() const
{
    if (m_weekChart && m_weekChart->selectedRow() >= 0)
        return m_weekChart;
    return m_totalList;
}

void AddCircleListViewController::placeShownTab()
{
    PopularCircleRankingViewController* shown = m_shownTab == 0 ? m_weekChart : m_totalList;
    if (shown)
        shown->setGeometry(0, kRankingOptionBarHeight, width(), qMax(0, height() - kRankingOptionBarHeight));
}

void AddCircleListViewController::resizeEvent(QResizeEvent* event)
{
    QuenvarBaseViewController::resizeEvent(event);
    placeShownTab();
}
