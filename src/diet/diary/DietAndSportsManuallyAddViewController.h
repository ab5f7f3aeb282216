#pragma once

#include "ui/CalorieEntryPanel.h"
#include "platform/kit/TableView.h"
#include "ui/LoadAnimationView.h"
#include "ui/QuenvarBaseViewController.h"

#include "api/ClientError.h"

#include <QPointer>

#include <memory>

class Button;
class ManualRecordList;
class QLabel;

// "手动添加": the account owner's own foods (for a meal) or sports (for exercise). Records are
// made and changed in a panel, ticked ones are added to the open day in one go or deleted, and
// each can be submitted to the shared library. The day's page gets the added entries through
// its invokable addMutipleManuallyAddData(QVariantList): the delegate when it has one, else the
// first diary or plan-day page on the navigation stack.
class DietAndSportsManuallyAddViewController : public QuenvarBaseViewController,
                                                private TableViewDataSource,
                                                private TableViewDelegate
{
    Q_OBJECT
public:
    explicit DietAndSportsManuallyAddViewController(QWidget* parent = nullptr);
    ~DietAndSportsManuallyAddViewController() override;

    // Not owned: a closed page is never called.
    void setDietAndSportsManuallyAddViewControllerDelegate(QObject* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const ManualRecordList& records() const { return *m_list; }
    CalorieEntryPanel* editor() const { return m_editor; }

private:
    void addAddOneRecord();
    void addDeleteAndAddButton();
    void load();
    void refreshView();
    void addOneRecord();
    void confirmAdd();
    void save(const QString& id);
    void add();
    void deleteTicked();
    void upload(int row, int uploadFlag);
    void openSubmissionForm(int row, const QString& earlierId);
    void showUnderReview();
    QPointer<LoadAnimationView> startLoading(QWidget* host, const QRectF& frame);
    // The end of a request after which the list shows what it holds now.
    std::function<void(const std::optional<ClientError>&)> refreshWhenDone(QPointer<LoadAnimationView> loading);
    bool reachable();

    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 40; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    std::shared_ptr<ManualRecordList> m_list;
    QPointer<QObject> m_delegate;
    TableView* m_recordTableView = nullptr;
    QLabel* m_noDataLabel = nullptr;
    Button* m_deleteButton = nullptr;
    Button* m_addButton = nullptr;
    QPointer<CalorieEntryPanel> m_editor;
    bool m_clickOneRowToModify = false;
    int m_currentClickRow = 0;
    QString m_modifyOldName;
    QString m_modifyOldValue;
    bool m_popFromUpload = false;
};
