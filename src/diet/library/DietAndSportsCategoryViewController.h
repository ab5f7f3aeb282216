#pragma once

#include "platform/kit/Button.h"
#include "platform/kit/ChildPageSwitcher.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

class DietAndSportsCategoryCollectionViewController;
class TextField;

// The library hub "类别": tabs over the category lists and the collection of the list being
// filled (foods and dishes for a meal, sports for exercise) and a search over the whole library.
// The opener loads the categories and the collection and hands them over before the push.
class DietAndSportsCategoryViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit DietAndSportsCategoryViewController(QWidget* parent = nullptr);

    void setDataSourceForFood(const QVariantList& records) { m_food = records; }
    void setDataSourceForDish(const QVariantList& records) { m_dish = records; }
    void setDataSourceForSport(const QVariantList& records) { m_sport = records; }
    void setDataSourceForCollection(const QVariantList& records) { m_collection = records; }
    const QVariantList& dataSourceForSport() const { return m_sport; }
    const QVariantList& dataSourceForCollection() const { return m_collection; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void clickOneOptionBarItem(Button* tab);
    void changeViewControllerWithIndex(int index);
    void search();

    QList<Button*> tabs() const { return m_tabs; }
    Button* currentTab() const { return m_currentOptionBarItem; }
    QWidget* underline() const { return m_currentOptionBarItemLine; }
    ViewController* currentList() const { return m_pages.shown(); }
    TextField* searchTextField() const { return m_searchTextField; }
    // The last child: the collection tab, told of collect changes made on a record page.
    DietAndSportsCategoryCollectionViewController* collectionList() const;

protected:
    QList<ViewController*> visibleChildViewControllers() const override { return m_pages.shownList(); }

private:
    void addOptionBar(bool sport);
    void createChildViewControllers(bool sport);

    QVariantList m_food;
    QVariantList m_dish;
    QVariantList m_sport;
    QVariantList m_collection;
    RequestGuard m_request{this, QRectF(130, 150, 60, 60)};
    QList<Button*> m_tabs;
    QWidget* m_currentOptionBarItemLine = nullptr;
    QPointer<Button> m_currentOptionBarItem;
    // Below the search field and the tabs.
    ChildPageSwitcher m_pages{this, 80};
    TextField* m_searchTextField = nullptr;
};
