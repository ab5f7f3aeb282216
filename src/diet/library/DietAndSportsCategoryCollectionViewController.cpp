#include "diet/library/DietAndSportsCategoryCollectionViewController.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/LibraryItemRows.h"
#include "diet/library/LibraryPageLoading.h"
#include "diet/rules/LibraryContext.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"

#include <QLabel>
#include <QPointer>

DietAndSportsCategoryCollectionViewController::DietAndSportsCategoryCollectionViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("dietAndSportsCategoryCollectionViewController"));
}

QString DietAndSportsCategoryCollectionViewController::emptyText(bool sport)
{
    return sport ? QStringLiteral("没有收藏任何运动，赶紧去添加吧！") : QStringLiteral("没有收藏任何饮食，赶紧去添加吧！");
}

void DietAndSportsCategoryCollectionViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this, Qt::white);
    const int height = ScreenProfile::height() - 144;
    m_tableView = LibraryPageLoading::makeTable(this, QRect(0, 0, 320, height), this, this, [this] { loadMoreData(); });
    m_tableView->setObjectName(QStringLiteral("collectionTableView"));
    m_noDataLabel = LibraryPageLoading::makeNoDataLabel(this, QRect(0, 0, 320, height), emptyText(LibraryContext::isSport()));
    showState();
}

void DietAndSportsCategoryCollectionViewController::showState()
{
    if (!m_tableView)
        return;
    m_tableView->setVisible(!m_list.isEmpty());
    m_noDataLabel->setVisible(m_list.isEmpty());
    m_tableView->reloadData();
}

void DietAndSportsCategoryCollectionViewController::loadMoreData()
{
    LibraryPageLoading::loadNext(this, m_tableView, m_list, QStringLiteral("collects"),
                                 [](const LibraryPagedList::PageRequest&, QVariantMap& parameters, ClientCompletionBlock reply) {
                                     auto* client = QuenvarClientForDietAndSport::sharedClient();
                                     if (LibraryContext::isSport())
                                         client->dietAndSports_getSportCollection(parameters, std::move(reply));
                                     else
                                         client->dietAndSports_getFoodsCollection(parameters, std::move(reply));
                                 });
}

int DietAndSportsCategoryCollectionViewController::numberOfRows(TableView*, int)
{
    return m_list.count();
}

TableViewCell* DietAndSportsCategoryCollectionViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    return LibraryItemRows::cell(table, m_list.records().value(indexPath.row).toMap(), false);
}

int DietAndSportsCategoryCollectionViewController::heightForRow(TableView*, const IndexPath&)
{
    return LibraryItemRows::rowHeight;
}

void DietAndSportsCategoryCollectionViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    ViewController* holder = parentViewController() ? parentViewController() : this;
    if (!holder->navigationController())
        return;
    auto* page = new DietAndSportsAddOrDeleteViewController;
    page->setFromType(2);
    page->setOneRecordDic(m_list.records().value(indexPath.row).toMap());
    holder->navigationController()->pushViewController(page, true);
}

void DietAndSportsCategoryCollectionViewController::collect(const QVariantMap& record, const QString& idKey)
{
    m_list.putOnTop(record, idKey);
    showState();
    if (m_tableView)
        m_tableView->setContentOffset(QPointF(0, 0));
}

void DietAndSportsCategoryCollectionViewController::uncollect(int id, const QString& idKey)
{
    if (m_list.removeFirst(id, idKey))
        showState();
}

void DietAndSportsCategoryCollectionViewController::collectionFoodWithOneFoodRecord(const QVariantMap& record)
{
    collect(record, QStringLiteral("food_id"));
}

void DietAndSportsCategoryCollectionViewController::cancleCollectionFoodWithFoodId(int foodId, int)
{
    uncollect(foodId, QStringLiteral("food_id"));
}

void DietAndSportsCategoryCollectionViewController::collectionSportWithOneSportRecord(const QVariantMap& record)
{
    collect(record, QStringLiteral("sport_id"));
}

void DietAndSportsCategoryCollectionViewController::cancleCollectionSportWithSportId(int sportId, int)
{
    uncollect(sportId, QStringLiteral("sport_id"));
}
