#pragma once

#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TextField;

// A new member group: its name and the members chosen from the manager's groups (a member who
// stands in several groups is listed once). "完成" sends it and goes back once the server took it.
class ManagerGategoryAddGroupViewController : public QuenvarBaseViewController,
                                              private TableViewDataSource,
                                              private TableViewDelegate
{
    Q_OBJECT
public:
    explicit ManagerGategoryAddGroupViewController(QWidget* parent = nullptr);

    // The group titles as the groups page shows them, "增加分组" last (dropped here).
    void setDataSourceGroup(const QStringList& titles);
    // Group position as decimal text -> that group's member rows ("name", "userid", "userhead").
    void setDataSourceMember(const QMap<QString, QVariantList>& rows);
    void setName(const QString& name) { m_name = name; }
    // Told once the server took the new group: its name and its members as a member-list entry
    // holds them ("account_name", "user_id", "avatar"). It runs even when this page has gone.
    using GroupAdded = std::function<void(const QString& name, const QVariantList& members)>;
    void setGroupAdded(GroupAdded added) { m_groupAdded = std::move(added); }

    void viewDidLoad() override;
    void save();

    const QStringList& dataSourceGroup() const { return m_groups; }
    // The members offered, each once, in group order.
    const QVariantList& members() const { return m_members; }
    QStringList chosenUserIds() const;
    TextField* nameField() const { return m_nameField; }
    TableView* memberTable() const { return m_memberTable; }
    bool isBusy() const { return m_busy; }

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    QString m_name;
    QStringList m_groups;
    QVariantList m_members;
    QSet<QString> m_chosen;
    bool m_busy = false;
    GroupAdded m_groupAdded;
    TextField* m_nameField = nullptr;
    TableView* m_memberTable = nullptr;
};
