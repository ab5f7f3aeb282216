#pragma once

#include "diet/library/LibraryItemListScreen.h"

// The foods, dishes or sports of one library category, page by page; a search from its own box
// replaces them with results of the whole library, paged the same way.
class DietAndSportsListViewController : public LibraryItemListScreen
{
    Q_OBJECT
public:
    explicit DietAndSportsListViewController(QWidget* parent = nullptr);

    // The category's first page.
    void setDataSource(const QVariantList& records) { m_list = LibraryPagedList(records); }
    // 1 foods, 2 dishes; sports leave it 0.
    int fromType() const { return m_fromType; }
    void setFromType(int fromType) { m_fromType = fromType; }
    int categoryId() const { return m_categoryId; }
    void setCategoryId(int categoryId) { m_categoryId = categoryId; }

    void viewDidLoad() override;

protected:
    void sendPage(const LibraryPagedList::PageRequest& request, QVariantMap& parameters,
                  ClientCompletionBlock reply) override;

private:
    int m_fromType = 0;
    int m_categoryId = 0;
};
