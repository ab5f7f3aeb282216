#include "community/experts/CircleAndHealthExpertsSearchViewController.h"

#include "community/rules/Circle.h"
#include "community/rules/User.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TextField.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"

#include <QLabel>

CircleAndHealthExpertsSearchViewController::CircleAndHealthExpertsSearchViewController(QWidget* parent)
    : ExpertListViewController(QStringLiteral("search"), parent)
{
    setObjectName(QStringLiteral("CircleAndHealthExpertsSearchViewController"));
}

void CircleAndHealthExpertsSearchViewController::setDataSource(const QVariantList& rows)
{
    paging().take(QVariantMap{{"page", 1}, {"expert_list", rows}}, false);
}

void CircleAndHealthExpertsSearchViewController::viewDidLoad()
{
    ExpertListViewController::viewDidLoad();
    setTitle(QStringLiteral("搜索结果"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    m_searchBar = new SearchBar(this);
    m_searchBar->setObjectName(QStringLiteral("resultsSearchBar"));
    m_searchBar->setGeometry(0, 0, 320, 40);
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    m_searchBar->setText(m_key);
    connect(m_searchBar, &SearchBar::searchButtonClicked, this, [this](const QString& key) {
        searchAgain(key);
        m_searchBar->textField()->clearFocus();
    });
    m_searchBar->show();
    tableView()->move(0, 40);
    m_emptyLabel = CommonHelp::createLabelWithFrame(QRectF(20, 80, 280, 40), QString(), QColor(153, 153, 153),
                                                    AppFont::font(14), this);
    m_emptyLabel->setObjectName(QStringLiteral("emptyResultsLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_type == 1 && footer())
        footer()->hide();
    tableView()->reloadData();
    showEmptyText();
}

int CircleAndHealthExpertsSearchViewController::tableHeight() const
{
    return ScreenProfile::pageHeight() - 40;
}

QVariantMap CircleAndHealthExpertsSearchViewController::parametersFor(bool loadMore) const
{
    return paging().parameters(loadMore, DBUser().getUserServerID(), QStringLiteral("1"), m_key);
}

void CircleAndHealthExpertsSearchViewController::searchAgain(const QString& key)
{
    if (m_type != 2 || isBusy())
        return;
    m_key = key;
    request(Load::First);
}

void CircleAndHealthExpertsSearchViewController::showEmptyText()
{
    if (!m_emptyLabel)
        return;
    m_emptyLabel->setText(m_type == 1 ? QStringLiteral("没有找到相关的圈子") : QStringLiteral("没有找到相关的健康专家"));
    m_emptyLabel->setVisible(rows().isEmpty());
    m_emptyLabel->raise();
}

void CircleAndHealthExpertsSearchViewController::scrollViewDidScroll(ScrollView*)
{
    showEmptyText();
}

TableViewCell* CircleAndHealthExpertsSearchViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    showEmptyText();
    if (m_type != 1)
        return ExpertListViewController::cellForRow(tableView, indexPath);
    TableViewCell* cell = tableView->dequeueReusableCell(QStringLiteral("circleResult"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Subtitle, QStringLiteral("circleResult"));
    const Circle circle(rows().value(indexPath.row).toMap());
    cell->setObjectName(QStringLiteral("circleRow_%1").arg(indexPath.row));
    cell->textLabel()->setText(circle.clubName());
    cell->detailTextLabel()->setText(circle.clubDescription());
    return cell;
}

void CircleAndHealthExpertsSearchViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (m_type != 1 || indexPath.row >= rows().size())
        return;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::circleDetails.make(rows().at(indexPath.row).toMap()), true);
}
