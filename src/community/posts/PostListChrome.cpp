#include "community/posts/PostListChrome.h"

#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TableView.h"

PostListChrome PostListChrome::build(QWidget* screen, const QString& name, TableViewDataSource* dataSource,
                                     TableViewDelegate* delegate, std::function<void()> refresh,
                                     std::function<void()> loadMore)
{
    PostListChrome chrome;
    chrome.table = new TableView(TableView::Style::Plain, screen);
    chrome.table->setObjectName(name + QStringLiteral("Table"));
    chrome.table->setGeometry(0, 0, 320, ScreenProfile::isFourInch() ? 504 : 416);
    chrome.table->setPalette(screen->palette());
    chrome.table->setSeparatorsHidden(true);
    chrome.table->setClearsSelectionAfterTap(true);
    chrome.table->setDataSource(dataSource);
    chrome.table->setDelegate(delegate);
    chrome.table->show();

    QPointer<QWidget> alive(screen);
    chrome.header = new PullRefreshControl(PullRefreshControl::Edge::Top, [alive, refresh] {
        if (alive)
            refresh();
    });
    chrome.header->setObjectName(name + QStringLiteral("Header"));
    chrome.header->setPalette(screen->palette());
    chrome.table->setRefreshHeader(chrome.header);
    chrome.footer = new PullRefreshControl(PullRefreshControl::Edge::Bottom, [alive, loadMore] {
        if (alive)
            loadMore();
    });
    chrome.footer->setObjectName(name + QStringLiteral("Footer"));
    chrome.table->setLoadMoreFooter(chrome.footer);
    return chrome;
}

void PostListChrome::startOverlay(QPointer<LoadAnimationView>& overlay, QWidget* screen)
{
    overlay = LoadAnimationView::startOnPage(screen, overlay);
}
