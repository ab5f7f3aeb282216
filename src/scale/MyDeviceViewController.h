#pragma once

#include "api/ClientError.h"
#include "platform/kit/TableView.h"
#include "scale/DeviceCellDelagate.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

#include <optional>

class AlertView;
class QLabel;

// The scales bound to the account: rename one, unbind one, read the bind help, or open the bind
// page to add another. It marks the scale measured with but does not choose it; it changes that
// choice only when the chosen scale is unbound.
class MyDeviceViewController : public QuenvarBaseViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public DeviceCellDelagate
{
    Q_OBJECT
public:
    explicit MyDeviceViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void back();
    void help();

    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    void deleteDevice(const IndexPath& indexPath) override;
    void modifyScaleName(const IndexPath& indexPath, const QString& newScaleName) override;
    // The delete confirmation's answer: 1 unbinds the remembered row's scale.
    void alertViewClickedButtonAtIndex(int buttonIndex);

    const QVariantList& deviceArray() const { return m_deviceArray; }
    int requestFromServerCount() const { return m_request.isBusy() ? 1 : 0; }
    std::optional<IndexPath> indexPath() const { return m_indexPath; }
    TableView* tableView() const { return m_tableView; }
    QLabel* noDeviceLabel() const { return m_noDeviceLabel; }

private:
    void setNavigationItem();
    void addLabel();
    void addTableView();
    // Shows the stored list: the no-scale label and the table's top follow it.
    void showStoredList();
    int tableTop() const;
    TableViewCell* addNewDeviceCell();

    RequestGuard m_request{this, QRectF(130, 150, 60, 60)};
    TableView* m_tableView = nullptr;
    QVariantList m_deviceArray;
    QLabel* m_noDeviceLabel = nullptr;
    QPointer<AlertView> m_alertViewDeleteDevice;
    std::optional<IndexPath> m_indexPath;
};
