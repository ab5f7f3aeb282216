#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QVariantList>

class Button;

class DietAndSportFillInComponentViewControllerDelegate : public KitDelegate
{
public:
    virtual ~DietAndSportFillInComponentViewControllerDelegate() = default;
    // The nutrients whose value is above zero, in the page's order.
    virtual void refreshNutrientCompoent(const QVariantList& nutrients) = 0;
};

// The page on which the nutrients per 100 g of a submitted food are typed: the ones filled
// before first, then the rest of the 22. "确定" hands back those with a value above zero; the
// back button leaves the form's list as it was.
class DietAndSportFillInComponentViewController : public QuenvarBaseViewController,
                                                  private TableViewDataSource,
                                                  private TableViewDelegate
{
    Q_OBJECT
public:
    explicit DietAndSportFillInComponentViewController(const QVariantList& partNutrientComponents,
                                                       QWidget* parent = nullptr);

    void setDelegate(DietAndSportFillInComponentViewControllerDelegate* delegate) { m_delegate = delegate; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void back();
    void sure();
    void endTextFieldEdit();

    QVariantList rows() const { return m_rows; }
    TableView* tableView() const { return m_table; }
    Button* sureButton() const { return m_sure; }

private:
    int numberOfRows(TableView*, int) override { return int(m_rows.size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override;
    void scrollViewWillBeginDragging(ScrollView*) override { endTextFieldEdit(); }
    void scrollViewTapped(ScrollView*) override { endTextFieldEdit(); }
    void keep(int row, const QString& value);
    void beganEditing(int row);

    QVariantList m_rows;
    DelegatePointer<DietAndSportFillInComponentViewControllerDelegate> m_delegate;
    TableView* m_table = nullptr;
    Button* m_sure = nullptr;
};
