#pragma once

#include "platform/kit/ChildPageSwitcher.h"
#include "ui/QuenvarBaseViewController.h"

#include <QVariantList>

class OptionBar;
class SegmentedControl;
class TextField;

// The circle manager's member management "会员管理": the members in groups, then the information
// and product lists, one tab at a time under an option bar and a search box. The children are
// made once and keep their state while another tab shows. It sends no request itself.
class ManagerCategoryViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit ManagerCategoryViewController(QWidget* parent = nullptr);
    ~ManagerCategoryViewController() override;

    // Read once, as the view loads.
    void setDataSourceForPerson(const QVariantList& list) { m_dataSourceForPerson = list; }
    void setDataSourceForInfo(const QVariantList& list) { m_dataSourceForInfo = list; }
    void setDataSourceForProduction(const QVariantList& list) { m_dataSourceForProduction = list; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // 0 members, 1 information, 2 products; the shown tab again changes nothing.
    void clickOneOptionBarItem(int index);
    void search();

    OptionBar* optionBar() const { return m_optionBar; }
    TextField* searchField() const { return m_searchField; }
    SegmentedControl* segmentedControl() const { return m_segmentedControl; }
    ViewController* currentSelectedController() const { return m_pages.shown(); }
    ViewController* childAt(int index) const { return m_pages.at(index); }

protected:
    QList<ViewController*> visibleChildViewControllers() const override { return m_pages.shownList(); }

private:
    void setNavigationbarItem();
    void addOptionBar();
    void addSearchBar();
    void createChildViewControllers();
    void changeViewControllerWithIndex(int index) { m_pages.show(index); }

    QVariantList m_dataSourceForPerson;
    QVariantList m_dataSourceForInfo;
    QVariantList m_dataSourceForProduction;
    SegmentedControl* m_segmentedControl = nullptr;
    OptionBar* m_optionBar = nullptr;
    TextField* m_searchField = nullptr;
    // Below the option bar and the search box.
    ChildPageSwitcher m_pages{this, 80};
    int m_currentIndex = -1;
};
