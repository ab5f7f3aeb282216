#pragma once

#include "diet/library/LibraryItemListScreen.h"

// The results of a library search, opened by the hub with the first page: paged, searched again,
// and, when nothing is found, an offer of the manual record list.
class DietAndSportsSearchViewController : public LibraryItemListScreen
{
    Q_OBJECT
public:
    explicit DietAndSportsSearchViewController(QWidget* parent = nullptr);

    // The first page of the search `content`.
    void setResults(const QVariantList& records, const QString& content)
    {
        m_list = LibraryPagedList(records, true, content);
    }
    QString searchContent() const { return m_list.searchText(); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
};
