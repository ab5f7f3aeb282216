#include "diet/library/LibraryItemListScreen.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/library/DietAndSportsAddOrDeleteViewController.h"
#include "diet/library/LibraryChrome.h"
#include "diet/library/LibraryItemRows.h"
#include "diet/rules/LibraryContext.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/TextField.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"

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

QString LibraryItemListScreen::recordsKey()
{
    return LibraryContext::isSport() ? QStringLiteral("sports") : QStringLiteral("foods");
}

PullRefreshControl* LibraryItemListScreen::loadMoreFooter() const
{
    return m_tableView ? m_tableView->loadMoreFooter() : nullptr;
}

void LibraryItemListScreen::buildList(int top, bool clearRows, const QColor& labelBackground)
{
    m_clearRows = clearRows;
    const int height = LibraryChrome::screenHeight() - 64 - top;
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(0, top, 320, height);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setRowHeight(LibraryItemRows::rowHeight);
    m_tableView->setClearsSelectionAfterTap(true);
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto* footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, [this] { loadMoreData(); });
    footer->setObjectName(QStringLiteral("loadMoreFooter"));
    footer->setTitle(PullRefreshControl::State::Idle, QStringLiteral("上拉可以加载更多"));
    footer->setTitle(PullRefreshControl::State::Pulling, QStringLiteral("松开立即加载更多"));
    footer->setTitle(PullRefreshControl::State::Refreshing, QStringLiteral("正在加载更多的数据..."));
    m_tableView->setLoadMoreFooter(footer);

    m_noDataLabel = CommonHelp::createLabelWithFrame(QRectF(20, top, 280, height), QString(), LibraryChrome::grey(),
                                                     AppFont::font(18), this);
    m_noDataLabel->setObjectName(QStringLiteral("noDataLabel"));
    m_noDataLabel->setAlignment(Qt::AlignCenter);
    m_noDataLabel->setWordWrap(true);
    LibraryChrome::setBackground(m_noDataLabel, labelBackground);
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
                                    self->navigationController()->pushViewController(
                                        Destinations::planPage.make(QStringLiteral("DietAndSportsManuallyAddViewController"),
                                                                    QVariantMap()),
                                        true);
                                });
    alert->show();
}

void LibraryItemListScreen::sendSearch(QVariantMap& parameters, ClientCompletionBlock reply)
{
    auto* client = QuenvarClientForDietAndSport::sharedClient();
    if (LibraryContext::isSport())
        client->dietAndSports_getPageSportWithContent(parameters, std::move(reply));
    else
        client->dietAndSports_getPageFoodsOrDishWithContent(parameters, std::move(reply));
}

void LibraryItemListScreen::sendPage(const LibraryPagedList::PageRequest& request, QVariantMap& parameters,
                                     ClientCompletionBlock reply)
{
    parameters.insert(QStringLiteral("content"), request.content);
    sendSearch(parameters, std::move(reply));
}

void LibraryItemListScreen::search()
{
    if (m_request.isBusy())
        return;
    const QString content = m_searchTextField->text();
    if (content.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请输入想要搜索的内容！"));
        return;
    }
    m_searchTextField->clearFocus();
    QVariantMap parameters{{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("content"), content}};
    if (!m_request.begin(this))
        return;
    QPointer<LibraryItemListScreen> self(this);
    sendSearch(parameters, [self, content](const QVariant& data, const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (error) {
            if (!LibraryRequest::fail(self, error))
                self->m_request.end();
            return;
        }
        self->m_list.applySearch(content, LibraryPagedList::recordsOf(data, recordsKey()));
        self->showState(true);
        self->m_request.end();
    });
}

void LibraryItemListScreen::loadMoreData()
{
    PullRefreshControl* footer = loadMoreFooter();
    const LibraryPagedList::PageRequest request = m_list.nextPage();
    if (!LibraryRequest::reachable()) {
        footer->endRefreshing();
        return;
    }
    QVariantMap parameters{{QStringLiteral("page"), NumberText::integer(request.page)}};
    QPointer<LibraryItemListScreen> self(this);
    sendPage(request, parameters, [self, request](const QVariant& data, const std::optional<ClientError>& error) {
        if (!self)
            return;
        if (error && LibraryRequest::fail(self, error))
            return;
        if (error) {
            self->loadMoreFooter()->endRefreshing();
            return;
        }
        self->pageArrived(request, data);
    });
}

bool LibraryItemListScreen::pageArrived(const LibraryPagedList::PageRequest& request, const QVariant& data)
{
    const bool applied = m_list.applyPage(request, data.toMap(), recordsKey());
    if (applied)
        m_tableView->reloadData();
    loadMoreFooter()->endRefreshing();
    return applied;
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
