#include "diet/library/LibraryPageLoading.h"

#include "diet/library/LibraryItemRows.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/TableView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/RequestFailure.h"
#include "ui/RequestGuard.h"

#include <QLabel>
#include <QPointer>

namespace LibraryPageLoading {

TableView* makeTable(QWidget* parent, const QRect& frame, TableViewDataSource* dataSource,
                     TableViewDelegate* delegate, std::function<void()> loadMore)
{
    auto* table = new TableView(TableView::Style::Plain, parent);
    table->setGeometry(frame);
    table->setShowsVerticalScrollIndicator(false);
    table->setRowHeight(LibraryItemRows::rowHeight);
    table->setClearsSelectionAfterTap(true);
    table->setAlwaysBounceVertical(true);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    auto* footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, std::move(loadMore));
    footer->setObjectName(QStringLiteral("loadMoreFooter"));
    footer->setTitle(PullRefreshControl::State::Idle, QStringLiteral("上拉可以加载更多"));
    footer->setTitle(PullRefreshControl::State::Pulling, QStringLiteral("松开立即加载更多"));
    footer->setTitle(PullRefreshControl::State::Refreshing, QStringLiteral("正在加载更多的数据..."));
    table->setLoadMoreFooter(footer);
    return table;
}

QLabel* makeNoDataLabel(QWidget* parent, const QRect& frame, const QString& text)
{
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(frame), text, QColor(128, 128, 128), AppFont::font(18), parent);
    label->setObjectName(QStringLiteral("noDataLabel"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void loadNext(QWidget* page, TableView* table, LibraryPagedList& list, const QString& recordsKey, Sender send)
{
    const LibraryPagedList::PageRequest request = list.nextPage();
    if (!RequestGuard::reachableOrSaySo()) {
        table->loadMoreFooter()->endRefreshing();
        return;
    }
    QVariantMap parameters{{QStringLiteral("page"), NumberText::integer(request.page)}};
    QPointer<QWidget> alive(page);
    LibraryPagedList* pages = &list;
    send(request, parameters,
         [alive, table, pages, request, recordsKey](const QVariant& data, const std::optional<ClientError>& error) {
             if (!alive)
                 return;
             if (error && RequestFailure::handle(alive, error))
                 return;
             if (error)
                 table->loadMoreFooter()->endRefreshing();
             else
                 arrived(table, *pages, request, data, recordsKey);
         });
}

bool arrived(TableView* table, LibraryPagedList& list, const LibraryPagedList::PageRequest& request,
             const QVariant& data, const QString& recordsKey)
{
    const bool applied = list.applyPage(request, data.toMap(), recordsKey);
    if (applied)
        table->reloadData();
    table->loadMoreFooter()->endRefreshing();
    return applied;
}

} // namespace LibraryPageLoading
