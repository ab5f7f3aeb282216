#pragma once

#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QVariantList>
#include <QVariantMap>

// "健康专家": the health experts of one circle in expert rows without buttons, for the circle's
// manager; loaded once. Without a circle nothing is asked.
class CircleTheMainHealthExpertsViewController : public QuenvarBaseViewController,
                                                 private TableViewDataSource,
                                                 private TableViewDelegate
{
    Q_OBJECT
public:
    explicit CircleTheMainHealthExpertsViewController(const QString& clubId = QString(), QWidget* parent = nullptr);

    const QString& clubId() const { return m_clubId; }
    void setClubId(const QString& clubId) { m_clubId = clubId; }

    void viewDidLoad() override;
    void detailsOfTheRequestData();
    TableView* tableView() const { return m_tableView; }
    const QVariantList& experts() const { return m_dataArray; }

private:
    int numberOfRows(TableView*, int) override { return int(m_dataArray.size()); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 70; }

    QString m_clubId;
    QVariantMap m_allValueDic;
    QVariantList m_dataArray;
    RequestGuard m_request{this};
    TableView* m_tableView = nullptr;
};
