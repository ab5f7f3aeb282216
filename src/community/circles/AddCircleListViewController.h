#pragma once

#include "community/circles/PopularCircleRankingViewController.h"
#include "platform/kit/ChildPageSwitcher.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

class OptionBar;

// The add-circle page: the week's popular circles ("人气周榜") and those of all time ("人气总榜")
// under an option bar. The tab it hides loses its selected row, so that a page opened from a
// ranking tells the tab the user came from.
class AddCircleListViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit AddCircleListViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    PopularCircleRankingViewController* weekChart() const { return m_weekChart; }
    PopularCircleRankingViewController* totalList() const { return m_totalList; }
    OptionBar* optionBar() const { return m_optionBar; }
    // The first tab, unless it has no selected row: then the second.
    PopularCircleRankingViewController* rankingTheUserCameFrom() const;

protected:
    QList<ViewController*> visibleChildViewControllers() const override { return m_pages.shownList(); }

private:
    void showTab(int index);

    QPointer<PopularCircleRankingViewController> m_weekChart;
    QPointer<PopularCircleRankingViewController> m_totalList;
    static constexpr int optionBarHeight = 40;
    OptionBar* m_optionBar = nullptr;
    ChildPageSwitcher m_pages{this, optionBarHeight};
};
