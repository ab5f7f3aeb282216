#pragma once

#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

class PurviewSwitchTable;

// What the owner opens to one friend (kind 3) or family member (kind 4): a switch per
// permission, mandatory ones locked, sent on "确定".
class SetPermissionsViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit SetPermissionsViewController(QWidget* parent = nullptr);

    void setType(int type) { m_type = type; }
    int type() const { return m_type; }
    void setUserId(const QString& userId) { m_userId = userId; }
    void setPurview(const QVariantList& purview) { m_purview = purview; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void back();
    void modifyCircle();

    PurviewSwitchTable* tableView() const { return m_tableView; }

private:
    int m_type = 3;
    QString m_userId;
    QVariantList m_purview;
    PurviewSwitchTable* m_tableView = nullptr;
    RequestGuard m_guard;
};
