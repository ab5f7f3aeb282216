#pragma once

#include "platform/kit/ChildPageSwitcher.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include "platform/kit/Button.h"

class SearchBar;

// Finding health experts: the category button on the navigation bar opens a drop-down of the
// four categories, the search bar searches experts by a key and opens the results, and an option
// bar switches between the ranking lists "综合排名" and "人气总榜". The page opens on the category
// chosen last; the lists load it from the stored choice each time they come on screen.
class AddHealthExpertsListViewController : public QuenvarBaseViewController,
                                           private TableViewDataSource,
                                           private TableViewDelegate
{
    Q_OBJECT
public:
    explicit AddHealthExpertsListViewController(QWidget* parent = nullptr);
    ~AddHealthExpertsListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void clickOneOptionBarItem(Button* item);
    void changeViewControllerWithIndex(int index);
    void categoryButtonClick();
    void chooseCategory(int number);
    void goToSearchView(const QString& key);

    Button* categoryButton() const { return m_categoryButton; }
    QWidget* categoryPanel() const { return m_textPlanView; }
    TableView* categoryTable() const { return m_tableView; }
    SearchBar* searchBar() const { return m_searchBar; }
    QList<Button*> optionItems() const { return m_optionItems; }
    QWidget* optionBarLine() const { return m_currentOptionBarItemLine; }
    ViewController* currentList() const { return m_pages.shown(); }
    int selectedCategory() const { return m_selecet; }
    bool isSearching() const { return m_request.isBusy(); }

protected:
    QList<ViewController*> visibleChildViewControllers() const override { return m_pages.shownList(); }

private:
    void back();
    void setCategoryButton();
    void addSearchBar();
    void addOptionBar();
    void createChildViewControllers();
    void setCategoryTableView();
    void closeCategoryPanel();

    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 30; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    int m_selecet = 1;
    RequestGuard m_request{this};
    QPointer<Button> m_categoryButton;
    QPointer<QWidget> m_textPlanView;
    QPointer<TableView> m_tableView;
    SearchBar* m_searchBar = nullptr;
    QList<Button*> m_optionItems;
    QPointer<Button> m_currentOptionBarItem;
    QWidget* m_currentOptionBarItemLine = nullptr;
    // Below the search bar and the option bar.
    ChildPageSwitcher m_pages{this, 80};
};
