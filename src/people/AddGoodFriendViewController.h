#pragma once

#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QVariantList>

class PurviewSwitchTable;
class TextField;

// Asks another account to become a remote family member (kind 1) or a friend (kind 2), with the
// permissions the server offers for the new relation as switches.
class AddGoodFriendViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit AddGoodFriendViewController(QWidget* parent = nullptr);

    void setAddType(int kind) { m_addType = kind; }
    int addType() const { return m_addType; }
    void setPurview(const QVariantList& purview) { m_purview = purview; }

    void viewDidLoad() override;
    void back();
    void clickSureButton();

    TextField* accountTextField() const { return m_accountTextField; }
    PurviewSwitchTable* tableView() const { return m_tableView; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_addType = 2;
    QVariantList m_purview;
    TextField* m_accountTextField = nullptr;
    PurviewSwitchTable* m_tableView = nullptr;
    RequestGuard m_guard;
};
