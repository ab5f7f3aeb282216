#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QVariantList>

#include <memory>

class Button;
class TextField;

class DietAndSportsAddRawMaterialsViewControllerDelegate : public KitDelegate
{
public:
    virtual ~DietAndSportsAddRawMaterialsViewControllerDelegate() = default;
    virtual void refreshRawMaterials(const QVariantList& rawMaterials) = 0;
};

// The page on which a dish's raw materials are added one by one, a name and grams each. It adds
// straight into the form's own list, so an addition stays even when the page is left by its
// back button; "保存" asks the form to show the list again.
class DietAndSportsAddRawMaterialsViewController : public QuenvarBaseViewController,
                                                   private TableViewDataSource,
                                                   private TableViewDelegate
{
    Q_OBJECT
public:
    explicit DietAndSportsAddRawMaterialsViewController(std::shared_ptr<QVariantList> rawMaterials,
                                                        QWidget* parent = nullptr);

    void setDelegate(DietAndSportsAddRawMaterialsViewControllerDelegate* delegate) { m_delegate = delegate; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void back();
    void save();
    void add();

    TextField* nameTextField() const { return m_nameField; }
    TextField* valueTextField() const { return m_valueField; }
    Button* addButton() const { return m_addButton; }
    Button* saveButton() const { return m_saveButton; }
    TableView* tableView() const { return m_table; }

private:
    TextField* addFieldRow(int y, const QString& title, const QString& placeholder, const QString& objectName);
    int numberOfRows(TableView*, int) override { return int(m_materials->size()); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 30; }
    void scrollViewTapped(ScrollView*) override;

    std::shared_ptr<QVariantList> m_materials;
    DelegatePointer<DietAndSportsAddRawMaterialsViewControllerDelegate> m_delegate;
    TextField* m_nameField = nullptr;
    TextField* m_valueField = nullptr;
    Button* m_addButton = nullptr;
    Button* m_saveButton = nullptr;
    TableView* m_table = nullptr;
};
