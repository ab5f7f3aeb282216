#pragma once

#include "community/experts/ExpertListViewController.h"

class QLabel;
class SearchBar;

// The search results: the first page the opener found for its key, with the key in this page's
// own search box. Experts (type 2) show in expert rows with follow and details and load further
// pages by a pull up; a new key in the box searches again. Circles (type 1) are listed by name
// and open their details.
class CircleAndHealthExpertsSearchViewController : public ExpertListViewController
{
    Q_OBJECT
public:
    explicit CircleAndHealthExpertsSearchViewController(QWidget* parent = nullptr);

    // The first page of results; later pages are appended to it.
    void setDataSource(const QVariantList& rows);
    void setSearchContent(const QString& key) { m_key = key; }
    // 1 circles, 2 health experts.
    void setCircleAndExpertFromType(int type) { m_type = type; }
    const QString& searchContent() const { return m_key; }
    int circleAndExpertFromType() const { return m_type; }

    void viewDidLoad() override;
    SearchBar* searchBar() const { return m_searchBar; }
    QLabel* emptyLabel() const { return m_emptyLabel; }

protected:
    QVariantMap parametersFor(bool loadMore) const override;
    int rowHeight() const override { return m_type == 1 ? 60 : 120; }
    int tableHeight() const override;
    bool hasRefreshHeader() const override { return false; }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

private:
    void searchAgain(const QString& key);
    void showEmptyText();

    QString m_key;
    int m_type = 2;
    SearchBar* m_searchBar = nullptr;
    QLabel* m_emptyLabel = nullptr;
};
