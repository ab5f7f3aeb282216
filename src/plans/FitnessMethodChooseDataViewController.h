#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/TableView.h"
#include "plans/FitnessMethodChooseDataViewControllerDelegate.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

#include <optional>


// "选择数据": the user's uploaded measurements, one of which becomes a plan's base. Opened by
// the start page (type 3) it hands the choice back; opened for a plan day by the measuring
// screen's shortcut (1), the calendar (2) or a push message (4) it records the measurement as
// that day's base on the server and then opens the day (1, 2) or returns to the root (4).
class FitnessMethodChooseDataViewController : public QuenvarBaseViewController,
                                              private TableViewDataSource,
                                              private TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QVariantList measurementDataArray READ measurementDataArray WRITE setMeasurementDataArray)
    Q_PROPERTY(int fromControllerType READ fromControllerType WRITE setFromControllerType)
    Q_PROPERTY(QString uploadDataStr READ uploadDataStr WRITE setUploadDataStr)
public:
    explicit FitnessMethodChooseDataViewController(QWidget* parent = nullptr);

    QVariantList measurementDataArray() const { return m_measurementDataArray; }
    void setMeasurementDataArray(const QVariantList& records) { m_measurementDataArray = records; }
    int fromControllerType() const { return m_fromControllerType; }
    void setFromControllerType(int type) { m_fromControllerType = type; }
    QString uploadDataStr() const { return m_uploadDataStr; }
    void setUploadDataStr(const QString& day) { m_uploadDataStr = day; }
    // Not owned; told only while it lives.
    void setMeasurementDataDelegate(FitnessMethodChooseDataViewControllerDelegate* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    TableView* tableView() const { return m_table; }
    bool isRequestInFlight() const { return m_request.isBusy(); }
    bool hasUploaded() const { return m_hasUploadedSuccess; }

    void checkMeasurementData(const IndexPath& indexPath);
    void getOneDayHasMeasuremented(const QString& day);

private:
    void addChooseDataExplainLabel();
    void addChooseMeasurementDataTableView();
    void addChooseMeasurementDataConfirmButton();
    void clickConfirmButton();
    void back();
    void openDay(const QString& day, const QVariantMap& reply);
    void chooseRow(const IndexPath& indexPath);

    int numberOfRows(TableView*, int) override { return int(m_measurementDataArray.size()); }
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 50; }

    QVariantList m_measurementDataArray;
    int m_fromControllerType = 0;
    QString m_uploadDataStr;
    DelegatePointer<FitnessMethodChooseDataViewControllerDelegate> m_delegate;

    std::optional<int> m_selectedRow;
    bool m_hasUploadedSuccess = false;
    RequestGuard m_request{this};
    QWidget* m_explainBand = nullptr;
    TableView* m_table = nullptr;
};
