#include "diet/library/LibraryItemListScreen.h"

#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/LibraryItemRows.h"
#include "diet/library/LibraryItemSearch.h"
#include "diet/library/LibraryPageLoading.h"
#include "diet/rules/LibraryContext.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/PageBackground.h"

#include <QLabel>
#include <QPointer>

LibraryItemListScreen::LibraryItemListScreen(QWidget* parent) : QuenvarBaseViewController(parent) {}

QString LibraryItemListScreen::nothingFoundText(bool sport)
{
    return sport ? QStringLiteral("没有搜索到符合您要求的运动，换个关键词试试吧")
                 : QStringLiteral("没有搜索到符合您要求的饮食，换个关键词试试吧");
}

QString LibraryItemListScreen::manualAddOffer(bool sport)
{
    return sport ? QStringLiteral("没有搜索到符合您要求的运动，您可以选择将它添加到自己的运动记录当中")
                 : QStringLiteral("没有搜索到符合您要求的食物，您可以选择将它添加到自己的饮食记录当中");
}

PullRefreshControl* LibraryItemListScreen::loadMoreFooter() const
{
    return m_tableView ? m_tableView->loadMoreFooter() : nullptr;
}

void LibraryItemListScreen::buildList(int top, bool clearRows, const QColor& labelBackground)
{
    m_clearRows = clearRows;
    const int height = ScreenProfile::height() - 64 - top;
    m_tableView = LibraryPageLoading::makeTable(this, QRect(0, top, 320, height), this, this, [this] { loadMoreData(); });
    m_tableView->setObjectName(QStringLiteral("tableView"));

    m_noDataLabel = LibraryPageLoading::makeNoDataLabel(this, QRect(20, top, 280, height), QString());
    m_noDataLabel->setWordWrap(true);
    PageBackground::fill(m_noDataLabel, labelBackground);
    m_noDataLabel->setText(nothingFoundText(LibraryContext::isSport()));
    m_noDataLabel->hide();
    m_tableView->reloadData();
}

void LibraryItemListScreen::showState(bool offerWhenEmpty)
{
    if (m_list.isEmpty() && offerWhenEmpty) {
        m_tableView->hide();
        m_noDataLabel->setText(nothingFoundText(LibraryContext::isSport()));
        m_noDataLabel->show();
        offerManualAdd();
        return;
    }
    m_noDataLabel->hide();
    m_tableView->show();
    m_tableView->reloadData();
    m_tableView->setContentOffset(QPointF(0, 0));
}

void LibraryItemListScreen::offerManualAdd()
{
    QPointer<LibraryItemListScreen> self(this);
    auto* alert = new AlertView(QStringLiteral("温馨提示"), manualAddOffer(LibraryContext::isSport()),
                                QStringLiteral("暂不添加"), {QStringLiteral("马上添加")}, [self](int index) {
                                    if (!self || index != 1 || !self->navigationController())
                                        return;
                                    // Titled as the diary's and the plan editor's openings title it; no
                                    // receiver: the list finds the one its records go to.
                                    self->navigationController()->pushViewController(
                                        Destinations::planPage.make(QStringLiteral("DietAndSportsManuallyAddViewController"),
                                                                    {{QStringLiteral("title"), QStringLiteral("手动添加")}}),
                                        true);
                                });
    alert->show();
}

void LibraryItemListScreen::sendPage(const LibraryPagedList::PageRequest& request, QVariantMap& parameters,
                                     ClientCompletionBlock reply)
{
    parameters.insert(QStringLiteral("content"), request.content);
    LibraryItemSearch::send(parameters, std::move(reply));
}

void LibraryItemListScreen::search()
{
    LibraryItemSearch::run(m_request, m_searchTextField, [this](const QString& content, const QVariantList& records) {
        m_list.applySearch(content, records);
        showState(true);
    });
}

void LibraryItemListScreen::loadMoreData()
{
    LibraryPageLoading::loadNext(this, m_tableView, m_list, LibraryItemSearch::recordsKey(),
                                 [this](const LibraryPagedList::PageRequest& request, QVariantMap& parameters,
                                        ClientCompletionBlock reply) { sendPage(request, parameters, std::move(reply)); });
}

bool LibraryItemListScreen::pageArrived(const LibraryPagedList::PageRequest& request, const QVariant& data)
{
    return LibraryPageLoading::arrived(m_tableView, m_list, request, data, LibraryItemSearch::recordsKey());
}

int LibraryItemListScreen::numberOfRows(TableView*, int)
{
    return m_list.count();
}

TableViewCell* LibraryItemListScreen::cellForRow(TableView* table, const IndexPath& indexPath)
{
    return LibraryItemRows::cell(table, m_list.records().value(indexPath.row).toMap(), m_clearRows);
}

int LibraryItemListScreen::heightForRow(TableView*, const IndexPath&)
{
    return LibraryItemRows::rowHeight;
}

void LibraryItemListScreen::didSelectRow(TableView*, const IndexPath& indexPath)
{
    m_searchTextField->clearFocus();
    if (!navigationController())
        return;
    auto* page = new DietAndSportsAddOrDeleteViewController;
    page->setFromType(2);
    page->setOneRecordDic(m_list.records().value(indexPath.row).toMap());
    page->setIndex(indexPath.row);
    navigationController()->pushViewController(page, true);
}

void LibraryItemListScreen::scrollViewWillBeginDragging(ScrollView*)
{
    m_searchTextField->clearFocus();
}

void LibraryItemListScreen::collectionFoodWithFoodId(int foodId, int index)
{
    m_list.setCollected(index, foodId, QStringLiteral("food_id"), true);
}

void LibraryItemListScreen::cancleCollectionFoodWithFoodId(int foodId, int index)
{
    m_list.setCollected(index, foodId, QStringLiteral("food_id"), false);
}

void LibraryItemListScreen::collectionSportWithSportId(int sportId, int index)
{
    m_list.setCollected(index, sportId, QStringLiteral("sport_id"), true);
}

void LibraryItemListScreen::cancleCollectionSportWithSportId(int sportId, int index)
{
    m_list.setCollected(index, sportId, QStringLiteral("sport_id"), false);
}
