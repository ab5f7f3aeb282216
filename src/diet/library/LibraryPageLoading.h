#pragma once

#include "api/ClientCompletionBlock.h"
#include "diet/rules/LibraryPagedList.h"

#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QWidget;
class TableView;

// A pull past the end of a paged library list: the next page is asked, appended when it still
// belongs to the list, and the footer stops whatever the outcome (but a forced sign-out).
class TableViewDataSource;
class TableViewDelegate;

namespace LibraryPageLoading {

// A table of item rows with the pull-up footer whose release calls `loadMore`.
TableView* makeTable(QWidget* parent, const QRect& frame, TableViewDataSource* dataSource,
                     TableViewDelegate* delegate, std::function<void()> loadMore);

// The grey centred text over the table when the list is empty ("noDataLabel").
QLabel* makeNoDataLabel(QWidget* parent, const QRect& frame, const QString& text);

using Sender = std::function<void(const LibraryPagedList::PageRequest& request, QVariantMap& parameters,
                                  ClientCompletionBlock reply)>;

// `list` lives in `page`; `send` adds what the request needs besides "page" and sends it.
void loadNext(QWidget* page, TableView* table, LibraryPagedList& list, const QString& recordsKey, Sender send);

// A page's reply: appended and the table reloaded when the list is still the one asked; the
// footer stops. False when dropped.
bool arrived(TableView* table, LibraryPagedList& list, const LibraryPagedList::PageRequest& request,
             const QVariant& data, const QString& recordsKey);

} // namespace LibraryPageLoading
